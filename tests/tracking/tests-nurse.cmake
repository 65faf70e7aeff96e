# Nursing station requests: the pending list, its revocation, the hand-over
# into the section's request entry, and the exam record look-up.
mammo_add_db_test(tst_nurserequest SOURCES tracking/tst_nurserequest.cpp
  DEPENDS mammo_test_support mammo_tracking mammo_charges)
mammo_add_db_test(tst_loadexam SOURCES tracking/tst_loadexam.cpp
  DEPENDS mammo_test_support mammo_tracking)
