# The values procedures store: one reading of numbers, texts held to their columns.
mammo_add_db_test(tst_storedvalues SOURCES server/tst_storedvalues.cpp DEPENDS mammo_test_support)
