# Results: a request loaded for its result, the result's save and its
# versions.
mammo_add_db_test(tst_resultprocedures SOURCES results/tst_resultprocedures.cpp
  DEPENDS mammo_test_support)
