# The mammography result report: what it prints of a request's result.
mammo_add_db_test(tst_resultreport SOURCES results/tst_resultreport.cpp
  DEPENDS mammo_test_support mammo_data mammo_reportengine)
target_compile_definitions(tst_resultreport PRIVATE
  MAMMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  MAMMO_REVIEW_DIR="${CMAKE_BINARY_DIR}/review")
