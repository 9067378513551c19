# The help viewer: its scroll bar's geometry on its own, and the real
# peghelp on Xvfb, driven with keys, the wheel and the stylus (the screen
# tests' fixture).
target_sources(test_helpviewer PRIVATE ${CMAKE_SOURCE_DIR}/platform/tools/peghelp/scroll_bar.cpp
                                       ${CMAKE_SOURCE_DIR}/tests/screen/screen_fixture.cpp)
target_include_directories(test_helpviewer PRIVATE ${CMAKE_SOURCE_DIR}/platform/tools ${CMAKE_SOURCE_DIR}/tests/screen)
add_dependencies(test_helpviewer peghelp devshell devctl)
