# The sheet tests show the settings program's own page templates and strings,
# embedded here as the program's resources.
orbilo_add_resources(test_sheet ${CMAKE_SOURCE_DIR}/res/kivset.rc)
