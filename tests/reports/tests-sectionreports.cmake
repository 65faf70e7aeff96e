# The section reports: the range window that every "Re&ports" entry opens.
mammo_add_db_test(tst_reportrange SOURCES reports/tst_reportrange.cpp
  DEPENDS mammo_test_support mammo_reports mammo_shell)
