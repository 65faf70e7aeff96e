# Request forms: the OPD request lines' printing window, its procedure, and
# the request form itself.
mammo_add_db_test(tst_requestprinting SOURCES tracking/tst_requestprinting.cpp
  DEPENDS mammo_test_support mammo_tracking mammo_reportengine)
target_compile_definitions(tst_requestprinting PRIVATE
  MAMMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
mammo_add_db_test(tst_opdrequestlines SOURCES tracking/tst_opdrequestlines.cpp
  DEPENDS mammo_test_support)
mammo_add_db_test(tst_requestform SOURCES tracking/tst_requestform.cpp
  DEPENDS mammo_test_support mammo_tracking mammo_data mammo_reportengine)
target_compile_definitions(tst_requestform PRIVATE
  MAMMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  MAMMO_REVIEW_DIR="${CMAKE_BINARY_DIR}/review")
