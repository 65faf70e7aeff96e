# The report's rows as a workbook and as CSV, read back.
mammo_add_test(tst_reportexports SOURCES reportengine/tst_reportexports.cpp
  DEPENDS mammo_test_support mammo_reportengine)
target_compile_definitions(tst_reportexports PRIVATE MAMMO_REVIEW_DIR="${CMAKE_BINARY_DIR}/review")
