# Every search and monitor check reads through an index (the planners' own
# plans of the statements each command runs).
mammo_add_db_test(tst_queryplans SOURCES server/tst_queryplans.cpp DEPENDS mammo_test_support)

# The flags of the patients that the lists by name walk follow the accounts.
mammo_add_db_test(tst_accountflags SOURCES server/tst_accountflags.cpp DEPENDS mammo_test_support)
mammo_add_db_test(tst_revisedresults SOURCES server/tst_revisedresults.cpp DEPENDS mammo_test_support)
