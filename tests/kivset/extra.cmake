# The settings program's tests: its own resources embedded, the program
# itself (and the help viewer) for the tests of its start-up, the sample resource library, one
# whose General page has a control of its own, one without the Blenk page and
# one without the icon and the bitmap filter, and a stand-in for the optional
# file-dialog library "qpickdlg.dll" that logs what it was asked and answers as
# the test says.
orbilo_add_resources(test_kivset ${CMAKE_SOURCE_DIR}/res/kivset.rc)

add_library(test_kivset_qpickdlg SHARED ${CMAKE_SOURCE_DIR}/tests/kivset/libs/qpickdlg.cc)
target_include_directories(test_kivset_qpickdlg PRIVATE ${CMAKE_SOURCE_DIR}/platform/include)
set_target_properties(test_kivset_qpickdlg PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

orbilo_add_satellite(test_kivset_extra_control ${CMAKE_CURRENT_BINARY_DIR}/extra_control.dll
                     ${CMAKE_SOURCE_DIR}/tests/kivset/libs/extra_control.rc)

orbilo_add_satellite(test_kivset_no_blenk ${CMAKE_CURRENT_BINARY_DIR}/no_blenk.dll
                     ${CMAKE_SOURCE_DIR}/tests/kivset/libs/no_blenk.rc)
orbilo_add_satellite(test_kivset_bare ${CMAKE_CURRENT_BINARY_DIR}/bare.dll
                     ${CMAKE_SOURCE_DIR}/tests/kivset/libs/bare.rc)

add_dependencies(test_kivset kivset peghelp kivra_dll test_kivset_qpickdlg test_kivset_extra_control
                 test_kivset_no_blenk test_kivset_bare)
target_compile_definitions(test_kivset PRIVATE
  KIVSET_PROGRAM="$<TARGET_FILE:kivset>"
  PEGHELP_PROGRAM="$<TARGET_FILE:peghelp>"
  SAMPLE_LIBRARY="${CMAKE_BINARY_DIR}/bin/kivra.dll"
  EXTRA_CONTROL_LIBRARY="${CMAKE_CURRENT_BINARY_DIR}/extra_control.dll"
  NO_BLENK_LIBRARY="${CMAKE_CURRENT_BINARY_DIR}/no_blenk.dll"
  BARE_LIBRARY="${CMAKE_CURRENT_BINARY_DIR}/bare.dll"
  QPICK_LIBRARY="$<TARGET_FILE:test_kivset_qpickdlg>")

# The StartUp folder's path lookup goes through the test's own wrapper (see
# settings_fixture.cpp), which hands everything else to the platform.
target_link_options(test_kivset PRIVATE -Wl,--wrap=SHGetPathFromIDListW)
