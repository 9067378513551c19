# Two host libraries to install as "qpickdlg.dll": one with the entry
# "qPickDlg", one without it.
set(pickdir ${CMAKE_SOURCE_DIR}/tests/filedlg/qpickdlg)
add_library(test_filedlg_qpickdlg SHARED ${pickdir}/qpickdlg.cpp)
add_library(test_filedlg_qpickdlg_noentry SHARED ${pickdir}/qpickdlg.cpp)
target_compile_definitions(test_filedlg_qpickdlg_noentry PRIVATE PICK_NO_ENTRY)
foreach(lib test_filedlg_qpickdlg test_filedlg_qpickdlg_noentry)
  target_include_directories(${lib} PRIVATE ${CMAKE_SOURCE_DIR}/platform/include)
  set_target_properties(${lib} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endforeach()
add_dependencies(test_filedlg test_filedlg_qpickdlg test_filedlg_qpickdlg_noentry)
target_compile_definitions(test_filedlg PRIVATE
  PICK_LIBRARY="$<TARGET_FILE:test_filedlg_qpickdlg>"
  PICK_LIBRARY_NO_ENTRY="$<TARGET_FILE:test_filedlg_qpickdlg_noentry>")
