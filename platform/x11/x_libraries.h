// Xlib and the protocol library under it, opened by the driver when it
// first connects rather than linked to every program: a program that never
// shows a window (the menu scan's tool, the registry's) never loads them,
// and one that does loads them beside its own start, after its main() has
// set off the work that does not need the screen (see DrvOpen).
#pragma once

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <xcb/xcb.h>

// Every function of the three libraries that the driver uses.
#define ORBILO_XLIB_FUNCTIONS(X)                                                                              \
    X(XAllocSizeHints) X(XChangeProperty) X(XCheckTypedWindowEvent) X(XClearWindow) X(XConfigureWindow)       \
    X(XConvertSelection) X(XCreateGC) X(XCreateImage) X(XCreateSimpleWindow) X(XCreateWindow)                 \
    X(XDeleteProperty) X(XDestroyWindow) X(XDrawString) X(XEventsQueued) X(XExtendedMaxRequestSize)           \
    X(XFillArc) X(XFillRectangle) X(XFlush) X(XFree) X(XGetGeometry) X(XGetImage) X(XGetSelectionOwner)       \
    X(XGetWindowAttributes) X(XGetWindowProperty) X(XGrabKey) X(XGrabPointer) X(XGrabServer) X(XInternAtom)   \
    X(XKeysymToKeycode) X(XLookupString) X(XLowerWindow) X(XMapSubwindows) X(XMapWindow) X(XMaxRequestSize)  \
    X(XMoveResizeWindow) X(XNextEvent) X(XOpenDisplay) X(XPending) X(XPutImage) X(XQueryExtension)            \
    X(XQueryTree) X(XRaiseWindow) X(XSelectInput) X(XSendEvent) X(XSetErrorHandler) X(XSetForeground)         \
    X(XSetIOErrorHandler) X(XSetInputFocus) X(XSetSelectionOwner) X(XSetWMNormalHints) X(XSetWMProtocols)     \
    X(XSetWindowBackground) X(XStoreName) X(XSync) X(XTranslateCoordinates) X(XUngrabPointer)                 \
    X(XUngrabServer) X(XUnmapWindow)
#define ORBILO_XLIB_XCB_FUNCTIONS(X) X(XGetXCBConnection)
#define ORBILO_XCB_FUNCTIONS(X)                                                                               \
    X(xcb_discard_reply) X(xcb_flush) X(xcb_get_property) X(xcb_get_property_reply) X(xcb_get_property_value) \
    X(xcb_query_tree) X(xcb_query_tree_children) X(xcb_query_tree_children_length) X(xcb_query_tree_reply)

// libXext's shared-memory puts (x11/shared_puts.h), which the driver does
// without when the library is missing.
#define ORBILO_XEXT_FUNCTIONS(X) X(XShmAttach) X(XShmDetach) X(XShmPutImage)

struct XLibraries {
#define ORBILO_X_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
    ORBILO_XLIB_FUNCTIONS(ORBILO_X_FUNCTION_POINTER)
    ORBILO_XLIB_XCB_FUNCTIONS(ORBILO_X_FUNCTION_POINTER)
    ORBILO_XCB_FUNCTIONS(ORBILO_X_FUNCTION_POINTER)
    ORBILO_XEXT_FUNCTIONS(ORBILO_X_FUNCTION_POINTER)
#undef ORBILO_X_FUNCTION_POINTER
    bool xext = false;  // libXext's functions are there
};

// The functions, the libraries opened on the first call; null when a
// library or one of the functions cannot be had (there is then no screen).
const XLibraries* OpenXLibraries();
// The functions once OpenXLibraries gave them: every call of the driver
// but the opening of the connection comes after that.
const XLibraries& XLib();
