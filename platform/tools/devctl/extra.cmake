# devctl settings reads the settings with the programs' own code.
if(TARGET orbilo_common)
  target_link_libraries(devctl PRIVATE orbilo_common)
endif()
