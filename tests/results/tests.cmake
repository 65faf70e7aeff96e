# Results: a request loaded for its result, the result's save and its
# versions.
mammo_add_db_test(tst_resultprocedures SOURCES results/tst_resultprocedures.cpp
  DEPENDS mammo_test_support)

# The interpretation templates: their procedures and window.
mammo_add_db_test(tst_templates SOURCES results/tst_templates.cpp
  DEPENDS mammo_test_support mammo_results)

# Result entry and result viewing with its versions, driven offscreen.
mammo_add_db_test(tst_resultentry SOURCES results/tst_resultentry.cpp
  DEPENDS mammo_test_support mammo_results)

# The file-number box of result entry.
mammo_add_db_test(tst_filenumbers SOURCES results/tst_filenumbers.cpp
  DEPENDS mammo_test_support mammo_results)

# Result viewing: the stored result, its revision and its versions.
mammo_add_db_test(tst_resultviewing SOURCES results/tst_resultviewing.cpp
  DEPENDS mammo_test_support mammo_results mammo_controls)
