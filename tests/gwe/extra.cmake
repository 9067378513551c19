# The help viewer's text extraction is tested here, without its window.
target_sources(test_gwe PRIVATE ${CMAKE_SOURCE_DIR}/platform/tools/peghelp/help_text.cpp)
target_include_directories(test_gwe PRIVATE ${CMAKE_SOURCE_DIR}/platform/tools)
