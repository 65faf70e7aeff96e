# Discharge notices: the notice list, the clearing window and the procedures
# behind them.
mammo_add_db_test(tst_discharge SOURCES tracking/tst_discharge.cpp
  DEPENDS mammo_test_support mammo_tracking)

# The discharge flow from the main window: the menu entry and the announcing
# character's double click.
mammo_add_db_test(tst_dischargeflow SOURCES tracking/tst_dischargeflow.cpp
  DEPENDS mammo_test_support mammo_shell)
