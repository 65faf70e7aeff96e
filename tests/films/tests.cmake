# Films: the count of films and the release time as the procedures take them.
mammo_add_test(tst_filmvalues SOURCES films/tst_filmvalues.cpp
  DEPENDS mammo_test_support mammo_films)

# The films-used window and its technologist search.
mammo_add_db_test(tst_filmsused SOURCES films/tst_filmsused.cpp
  DEPENDS mammo_test_support mammo_films)

# The films-released window.
mammo_add_db_test(tst_filmsreleased SOURCES films/tst_filmsreleased.cpp
  DEPENDS mammo_test_support mammo_films)
