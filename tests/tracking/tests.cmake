# Request tracking: the paid-request link's communication list.
mammo_add_db_test(tst_cashcomm SOURCES tracking/tst_cashcomm.cpp
  DEPENDS mammo_test_support mammo_tracking)

# Result entry's request list: the exam lines waiting for a result.
mammo_add_db_test(tst_requestlist SOURCES tracking/tst_requestlist.cpp
  DEPENDS mammo_test_support mammo_tracking)

# The request status board: the day's lines coloured by state, the papers
# reprinted from it and the time each exam was performed.
mammo_add_db_test(tst_requeststatus SOURCES tracking/tst_requeststatus.cpp
  DEPENDS mammo_test_support mammo_tracking)
target_compile_definitions(tst_requeststatus PRIVATE MAMMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
