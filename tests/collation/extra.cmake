# The tests look into the word sort's collators with ICU's own calls.
target_link_libraries(test_collation PRIVATE PkgConfig::ICU_I18N)
