# How pages are painted: texts clipped to their boxes only where they may not fit.
mammo_add_test(tst_pagepainting SOURCES reportengine/tst_pagepainting.cpp
  DEPENDS mammo_test_support mammo_reportengine)
