# The values procedures store: one reading of numbers, texts held to their columns.
mammo_add_db_test(tst_storedvalues SOURCES server/tst_storedvalues.cpp DEPENDS mammo_test_support)

# The embedded server's files: waiting out a busy database, and the master
# journals of commits killed half way (with a writer that is killed in the
# middle of its commit).
find_package(SQLite3 REQUIRED)
add_executable(mammo-test-killed-commit server/KilledCommit.cpp)
target_link_libraries(mammo-test-killed-commit PRIVATE mammo_server SQLite::SQLite3)
mammo_warnings(mammo-test-killed-commit)
mammo_add_test(tst_sqlitebackend SOURCES server/tst_sqlitebackend.cpp
  DEPENDS mammo_test_support SQLite::SQLite3 TIMEOUT 300)
target_compile_definitions(tst_sqlitebackend PRIVATE
  MAMMO_KILLED_COMMIT="$<TARGET_FILE:mammo-test-killed-commit>")
add_dependencies(tst_sqlitebackend mammo-test-killed-commit)

# How the lists show a stored date and time, the same on both backends.
mammo_add_test(tst_storedtime SOURCES server/tst_storedtime.cpp DEPENDS mammo_test_support)

# A typed text as a range of a search key.
mammo_add_test(tst_textsearch SOURCES server/tst_textsearch.cpp DEPENDS mammo_test_support)

# The system's time zone named once for the C library, with no local time changed.
mammo_add_test(tst_localtimezone SOURCES server/tst_localtimezone.cpp DEPENDS mammo_test_support)
mammo_add_test(tst_processheap SOURCES server/tst_processheap.cpp DEPENDS mammo_test_support)
