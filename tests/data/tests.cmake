# The shared counters drawn by several workstations at once.
mammo_add_db_test(tst_counters SOURCES data/tst_counters.cpp
  DEPENDS mammo_test_support mammo_charges TIMEOUT 300)
