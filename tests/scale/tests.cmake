# The scale-data generator: determinism, proportions, integrity, counters,
# the procedures on its data, and the tool's command.
mammo_add_db_test(tst_scaledata SOURCES scale/tst_scaledata.cpp
  DEPENDS mammo_test_support mammo_scale mammo_charges mammo_app_tools TIMEOUT 300)
# The bulk loader the scale data is written with.
mammo_add_db_test(tst_bulkloader SOURCES scale/tst_bulkloader.cpp DEPENDS mammo_test_support)
