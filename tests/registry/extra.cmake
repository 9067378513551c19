# The migration tests write registry files of older schemas with SQLite itself.
target_link_libraries(test_registry PRIVATE PkgConfig::SQLITE)
