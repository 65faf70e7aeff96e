# The section reports: the range window that every "Re&ports" entry opens,
# and what each report definition prints from a small fixture.
mammo_add_db_test(tst_reportrange SOURCES reports/tst_reportrange.cpp
  DEPENDS mammo_test_support mammo_reports mammo_shell)
mammo_add_db_test(tst_sectionreports SOURCES reports/tst_sectionreports.cpp
  DEPENDS mammo_test_support mammo_reports mammo_reportengine)
target_compile_definitions(tst_sectionreports PRIVATE
  MAMMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  MAMMO_REVIEW_DIR="${CMAKE_BINARY_DIR}/review")
