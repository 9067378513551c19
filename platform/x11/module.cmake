# The display driver asks several questions of the server at once through
# the connection's own protocol library under Xlib.
pkg_check_modules(X11XCB REQUIRED IMPORTED_TARGET x11-xcb xcb)
target_link_libraries(device PRIVATE PkgConfig::X11XCB)
