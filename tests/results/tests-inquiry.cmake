# Result inquiry: the patients who have results and a patient's results
# file, chained from a patient to one result.
mammo_add_db_test(tst_resultinquiry SOURCES results/tst_resultinquiry.cpp
  DEPENDS mammo_test_support mammo_results)
