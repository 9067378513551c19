# The menutree tool is run by these tests.
if(TARGET menutree)
  add_dependencies(test_menu menutree)
endif()
# The scan again with the files' name-by-name walk forced (hosts without openat2).
gtest_discover_tests(test_menu TEST_PREFIX "walk:" DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 ENVIRONMENT ORBILO_FILES_WALK=1)
