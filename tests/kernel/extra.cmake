# The reading of hostile files loads the sample resource library.
add_dependencies(test_kernel kivra_dll)
target_compile_definitions(test_kernel PRIVATE SAMPLE_LIBRARY="${CMAKE_BINARY_DIR}/bin/kivra.dll")
