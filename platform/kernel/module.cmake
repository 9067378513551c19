# The word sort's tailoring, built from its rules once at build time by the
# ICU the platform links, and embedded as ICU's binary image
# (word_sort_image.h says why).
add_executable(make_word_sort_image ${CMAKE_CURRENT_LIST_DIR}/image_tool/make_word_sort_image.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/word_sort_rules.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/collation_library.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/host_functions.cpp)
target_include_directories(make_word_sort_image PRIVATE ${CMAKE_SOURCE_DIR}/platform)
target_link_libraries(make_word_sort_image PRIVATE PkgConfig::HOSTLIBS PkgConfig::ICU_I18N ${CMAKE_DL_LIBS})
set_target_properties(make_word_sort_image PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/build-tools)
set(word_sort_image ${CMAKE_BINARY_DIR}/generated/word_sort_image_data.cpp)
add_custom_command(
  OUTPUT ${word_sort_image}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND $<TARGET_FILE:make_word_sort_image> ${word_sort_image}
  DEPENDS make_word_sort_image
  COMMENT "Making the word sort's collation image"
  VERBATIM)
target_sources(device PRIVATE ${word_sort_image})
