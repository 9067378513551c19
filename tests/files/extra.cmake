# Where the host refuses openat2, the files walk paths name by name with the
# same confinement: the whole suite runs again with that walk forced.
gtest_discover_tests(test_files TEST_PREFIX "walk:" DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 ENVIRONMENT ORBILO_FILES_WALK=1)
