# The peer program: a second device process for the screen tests.
add_executable(screen_peer ${child}/peer/main.cpp)
target_link_libraries(screen_peer PRIVATE device)
add_dependencies(test_screen screen_peer devshell devctl)
# The real launcher, as a receiver of hostile messages.
add_dependencies(test_screen kivra)
target_compile_definitions(test_screen PRIVATE KIVRA_PROGRAM="$<TARGET_FILE:kivra>")
# The real settings program, for the keys on a large desktop.
if(TARGET kivset)
  add_dependencies(test_screen kivset)
  target_compile_definitions(test_screen PRIVATE KIVSET_PROGRAM="$<TARGET_FILE:kivset>")
endif()
