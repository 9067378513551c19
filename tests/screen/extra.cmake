# The peer program: a second device process for the screen tests.
add_executable(screen_peer ${child}/peer/main.cpp)
target_link_libraries(screen_peer PRIVATE device)
add_dependencies(test_screen screen_peer devshell devctl)
