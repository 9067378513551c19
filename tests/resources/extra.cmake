# What the resource tests need besides their sources: the programs' resources
# (the settings program's embedded here, the launcher's as a .res file), the
# sample library and a test library, a host shared object to install as a
# code library, and a probe program built like a device program.
set(resdir ${CMAKE_SOURCE_DIR}/tests/resources)
orbilo_add_resources(test_resources ${CMAKE_SOURCE_DIR}/res/kivset.rc)
orbilo_compile_rc(${CMAKE_SOURCE_DIR}/res/kivra.rc ${CMAKE_CURRENT_BINARY_DIR}/test_resources_kivra.res)
add_custom_target(test_resources_kivra_res DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/test_resources_kivra.res)
orbilo_add_satellite(test_resources_oddlib ${CMAKE_CURRENT_BINARY_DIR}/oddlib.dll ${resdir}/libs/oddlib.rc)

add_library(test_resources_codelib SHARED ${resdir}/libs/codelib.c)
set_target_properties(test_resources_codelib PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_library(test_resources_codelib2 SHARED ${resdir}/libs/codelib.c)
target_compile_definitions(test_resources_codelib2 PRIVATE PROBE_NAME="second")
set_target_properties(test_resources_codelib2 PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

add_executable(test_resources_probe ${resdir}/probe/probe.cpp)
target_link_libraries(test_resources_probe PRIVATE device_startup device)
target_include_directories(test_resources_probe PRIVATE ${CMAKE_SOURCE_DIR}/platform)
orbilo_add_resources(test_resources_probe ${CMAKE_SOURCE_DIR}/res/kivra.rc)

add_dependencies(test_resources kivra_dll test_resources_oddlib test_resources_codelib test_resources_codelib2
                 test_resources_probe
                 test_resources_kivra_res)
target_link_libraries(test_resources PRIVATE ${CMAKE_DL_LIBS})
target_compile_definitions(test_resources PRIVATE
  KIVRA_RES_FILE="${CMAKE_CURRENT_BINARY_DIR}/test_resources_kivra.res"
  SAMPLE_LIBRARY="${CMAKE_BINARY_DIR}/bin/kivra.dll"
  ODD_LIBRARY="${CMAKE_CURRENT_BINARY_DIR}/oddlib.dll"
  CODE_LIBRARY="$<TARGET_FILE:test_resources_codelib>"
  SECOND_CODE_LIBRARY="$<TARGET_FILE:test_resources_codelib2>"
  PROBE_PROGRAM="$<TARGET_FILE:test_resources_probe>")
