# The benchmarks' own instrument: its readers of the engines' statements, and
# its replay of what the program ran, on both backends.
mammo_add_test(tst_bench_readers SOURCES bench/tst_benchreaders.cpp DEPENDS mammo_bench_engines mammo_test_support)
mammo_add_db_test(tst_bench_replay SOURCES bench/tst_benchreplay.cpp DEPENDS mammo_bench mammo_test_support)
