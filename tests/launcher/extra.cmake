# The launcher's tests: its own resources embedded (the strings and the
# default start-button picture), the launcher program itself for the screen
# tests, and the WIS Bar fixture program.
orbilo_add_resources(test_launcher ${CMAKE_SOURCE_DIR}/res/kivra.rc)

add_executable(wisbar_fixture ${CMAKE_SOURCE_DIR}/tests/wisbar_fixture/wisbar.cc)
target_link_libraries(wisbar_fixture PRIVATE device_startup orbilo_common device)
set_target_properties(wisbar_fixture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)

add_dependencies(test_launcher kivra wisbar_fixture devshell devctl peghelp)
# The settings program, installed beside the launcher for the tests of the two together.
if(TARGET kivset)
  add_dependencies(test_launcher kivset)
endif()
target_compile_definitions(test_launcher PRIVATE
  KIVRA_PROGRAM="$<TARGET_FILE:kivra>"
  WISBAR_PROGRAM="$<TARGET_FILE:wisbar_fixture>"
  DEVSHELL_PROGRAM="$<TARGET_FILE:devshell>")

# The sample resource library, for the error box in another language.
add_dependencies(test_launcher kivra_dll)
target_compile_definitions(test_launcher PRIVATE SAMPLE_LIBRARY="${CMAKE_BINARY_DIR}/bin/kivra.dll")
