# The program entry: a static library that every program links. Its main()
# sets up the program's module with the resources embedded by
# orbilo_add_resources (res/CMakeLists.txt) and calls the program's WinMain.
add_library(device_startup STATIC ${CMAKE_CURRENT_LIST_DIR}/program_entry.cpp)
target_link_libraries(device_startup PUBLIC device)
target_include_directories(device_startup PRIVATE ${CMAKE_SOURCE_DIR}/platform)
