// Opening Xlib, the protocol library and libXext by the names their packages
// install for programs (see x_libraries.h).
#include "x11/x_libraries.h"

#include "kernel/host_functions.h"

#define ORBILO_X_FUNCTION_NAME(name) #name,
#define ORBILO_X_FUNCTION_SLOT(name) &functions.name,
// Opens `file` and fills the slots of the functions of LIST.
#define ORBILO_OPEN_X_LIBRARY(file, LIST)                                                \
    [] {                                                                                 \
        const char* const names[] = {LIST(ORBILO_X_FUNCTION_NAME)};                      \
        void* const slots[] = {LIST(ORBILO_X_FUNCTION_SLOT)};                            \
        return OpenHostFunctions(file, names, slots, int(sizeof names / sizeof *names)); \
    }()

namespace {

XLibraries functions;

const XLibraries* Open() {
    bool xlib = ORBILO_OPEN_X_LIBRARY("libX11.so.6", ORBILO_XLIB_FUNCTIONS);
    bool bridge = ORBILO_OPEN_X_LIBRARY("libX11-xcb.so.1", ORBILO_XLIB_XCB_FUNCTIONS);
    bool xcb = ORBILO_OPEN_X_LIBRARY("libxcb.so.1", ORBILO_XCB_FUNCTIONS);
    functions.xext = ORBILO_OPEN_X_LIBRARY("libXext.so.6", ORBILO_XEXT_FUNCTIONS);
    return xlib && bridge && xcb ? &functions : nullptr;
}

}  // namespace

const XLibraries* OpenXLibraries() {
    static const XLibraries* const opened = Open();
    return opened;
}

const XLibraries& XLib() { return functions; }
