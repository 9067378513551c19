// Opening Xlib, the protocol library and libXext by the names their packages
// install for programs (see x_libraries.h).
#include "x11/x_libraries.h"

#include "kernel/host_functions.h"

#define ORBILO_X_FUNCTION_NAME(name) #name,
#define ORBILO_X_FUNCTION_SLOT(name) &functions.name,

namespace {

XLibraries functions;

const XLibraries* Open() {
    const char* const xlibNames[] = {ORBILO_XLIB_FUNCTIONS(ORBILO_X_FUNCTION_NAME)};
    void* const xlibSlots[] = {ORBILO_XLIB_FUNCTIONS(ORBILO_X_FUNCTION_SLOT)};
    const char* const bridgeNames[] = {ORBILO_XLIB_XCB_FUNCTIONS(ORBILO_X_FUNCTION_NAME)};
    void* const bridgeSlots[] = {ORBILO_XLIB_XCB_FUNCTIONS(ORBILO_X_FUNCTION_SLOT)};
    const char* const xcbNames[] = {ORBILO_XCB_FUNCTIONS(ORBILO_X_FUNCTION_NAME)};
    void* const xcbSlots[] = {ORBILO_XCB_FUNCTIONS(ORBILO_X_FUNCTION_SLOT)};
    bool xlib = OpenHostFunctions("libX11.so.6", xlibNames, xlibSlots, int(sizeof xlibNames / sizeof *xlibNames));
    bool bridge = OpenHostFunctions("libX11-xcb.so.1", bridgeNames, bridgeSlots,
                                    int(sizeof bridgeNames / sizeof *bridgeNames));
    bool xcb = OpenHostFunctions("libxcb.so.1", xcbNames, xcbSlots, int(sizeof xcbNames / sizeof *xcbNames));
    const char* const xextNames[] = {ORBILO_XEXT_FUNCTIONS(ORBILO_X_FUNCTION_NAME)};
    void* const xextSlots[] = {ORBILO_XEXT_FUNCTIONS(ORBILO_X_FUNCTION_SLOT)};
    functions.xext =
        OpenHostFunctions("libXext.so.6", xextNames, xextSlots, int(sizeof xextNames / sizeof *xextNames));
    return xlib && bridge && xcb ? &functions : nullptr;
}

}  // namespace

const XLibraries* OpenXLibraries() {
    static const XLibraries* const opened = Open();
    return opened;
}

const XLibraries& XLib() { return functions; }
