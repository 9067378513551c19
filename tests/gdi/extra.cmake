# The drawing tests read the launcher's compiled resources (its icon and
# start-button picture) and use the platform's internal headers.
orbilo_compile_rc(${CMAKE_SOURCE_DIR}/res/kivra.rc ${CMAKE_CURRENT_BINARY_DIR}/test_gdi_kivra.res)
add_custom_target(test_gdi_kivra_res DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/test_gdi_kivra.res)
add_dependencies(test_gdi test_gdi_kivra_res)
target_compile_definitions(test_gdi PRIVATE KIVRA_RES_FILE="${CMAKE_CURRENT_BINARY_DIR}/test_gdi_kivra.res")
