# Reports and ledger: the billed-patient search that leads to receivable entry.
mammo_add_db_test(tst_receivablesearch SOURCES reports/tst_receivablesearch.cpp
  DEPENDS mammo_test_support mammo_reports)

# The patient's ledger and the charge slip reprint, with their report files;
# the pictures of the windows and of the printed pages are left beside the
# test programs for review.
mammo_add_db_test(tst_ledger SOURCES reports/tst_ledger.cpp
  DEPENDS mammo_test_support mammo_reports)
target_compile_definitions(tst_ledger PRIVATE MAMMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
mammo_add_db_test(tst_reprint SOURCES reports/tst_reprint.cpp
  DEPENDS mammo_test_support mammo_reports mammo_shell)
target_compile_definitions(tst_reprint PRIVATE MAMMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
