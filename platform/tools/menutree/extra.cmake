# menutree prints the tree that the launcher's own scan builds.
target_link_libraries(menutree PRIVATE kivra_core)
