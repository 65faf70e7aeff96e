# Every search and monitor check reads through an index (the planners' own
# plans of the statements each command runs).
mammo_add_db_test(tst_queryplans SOURCES server/tst_queryplans.cpp DEPENDS mammo_test_support)
