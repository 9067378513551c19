# The display driver opens Xlib and the protocol library under it when it
# first connects (x11/x_libraries.h), and libXext for shared-memory puts
# (x11/shared_puts.h): only their headers are used at build time.
pkg_check_modules(X11LIBS REQUIRED x11 x11-xcb xcb xext)
target_include_directories(device SYSTEM PRIVATE ${X11LIBS_INCLUDE_DIRS})
