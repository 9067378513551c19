# Where the host refuses openat2, the files walk paths name by name with the
# same confinement: the whole suite runs again with that walk forced.
gtest_discover_tests(test_files TEST_PREFIX "walk:" DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 ENVIRONMENT ORBILO_FILES_WALK=1)

# A library that a test loads on one thread while another thread starts to
# use the files.
add_library(test_loading_library SHARED ${child}/loading_library.c)
add_dependencies(test_files test_loading_library)
target_compile_definitions(test_files PRIVATE LOADING_LIBRARY="$<TARGET_FILE:test_loading_library>")

# The tools are run out of descriptors.
add_dependencies(test_files menutree devctl devshell)
