# The icon static is tried with the launcher's own icon, read from its
# compiled resources as the program's.
orbilo_compile_rc(${CMAKE_SOURCE_DIR}/res/kivra.rc ${CMAKE_CURRENT_BINARY_DIR}/test_controls_kivra.res)
add_custom_target(test_controls_kivra_res DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/test_controls_kivra.res)
add_dependencies(test_controls test_controls_kivra_res)
target_compile_definitions(test_controls PRIVATE KIVRA_RES_FILE="${CMAKE_CURRENT_BINARY_DIR}/test_controls_kivra.res")
