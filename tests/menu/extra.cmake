# The menutree tool is run by these tests.
if(TARGET menutree)
  add_dependencies(test_menu menutree)
endif()
