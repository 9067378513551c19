# The dialog tests create the settings program's page templates: its
# resources are embedded in the test program.
orbilo_add_resources(test_dialogs ${CMAKE_SOURCE_DIR}/res/kivset.rc)
