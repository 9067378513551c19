# The satellite library's tests load the sample resource library.
add_dependencies(test_settings kivra_dll)
target_compile_definitions(test_settings PRIVATE SAMPLE_LIBRARY="${CMAKE_BINARY_DIR}/bin/kivra.dll")
