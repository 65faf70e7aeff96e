# Cash-basis assessments: the procedures, the number counter, the status window.
mammo_add_db_test(tst_assessprocedures SOURCES charges/tst_assessprocedures.cpp
  DEPENDS mammo_test_support mammo_charges)
mammo_add_db_test(tst_assessstatus SOURCES charges/tst_assessstatus.cpp
  DEPENDS mammo_test_support mammo_charges mammo_controls)
target_compile_definitions(tst_assessstatus PRIVATE MAMMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
mammo_add_db_test(tst_assess SOURCES charges/tst_assess.cpp
  DEPENDS mammo_test_support mammo_charges mammo_controls)
target_compile_definitions(tst_assess PRIVATE MAMMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
