# Request cancellation: the search with its billed-account rule, the
# cancellation window and the procedures behind them.
mammo_add_db_test(tst_cancellation SOURCES charges/tst_cancellation.cpp
  DEPENDS mammo_test_support mammo_charges)
