// Opening Xlib, the protocol library and libXext by the names their packages
// install for programs (see x_libraries.h).
#include "x11/x_libraries.h"

#include "kernel/host_functions.h"

namespace {

XLibraries functions;

const XLibraries* Open() {
    bool xlib = ORBILO_OPEN_HOST_LIBRARY("libX11.so.6", ORBILO_XLIB_FUNCTIONS, functions);
    bool bridge = ORBILO_OPEN_HOST_LIBRARY("libX11-xcb.so.1", ORBILO_XLIB_XCB_FUNCTIONS, functions);
    bool xcb = ORBILO_OPEN_HOST_LIBRARY("libxcb.so.1", ORBILO_XCB_FUNCTIONS, functions);
    functions.xext = ORBILO_OPEN_HOST_LIBRARY("libXext.so.6", ORBILO_XEXT_FUNCTIONS, functions);
    return xlib && bridge && xcb ? &functions : nullptr;
}

}  // namespace

const XLibraries* OpenXLibraries() {
    static const XLibraries* const opened = Open();
    return opened;
}

const XLibraries& XLib() { return functions; }
