// Puts of surface pixels through memory shared with the X server (its
// MIT-SHM extension). The pixels are copied once into a segment that the
// server reads, and only a small request goes down the socket; sent in the
// request, a menu's surface is copied into the socket by this process and
// out of it by the server, both while the person waits for the menu.
#pragma once

#include <X11/Xlib.h>
#include <stddef.h>

// Room in the shared segment for a put of `bytes` (rows of 4-byte pixels,
// top-down); null when the server cannot share memory with this process
// (another machine, no extension, libXext missing) or the put is larger
// than the segment may grow, and the pixels then go in the request. The
// room holds until the next call.
char* SharedPutRoom(size_t bytes);
// Puts the pixels just written into the room; the request's number.
unsigned long PutShared(Window window, int x, int y, int width, int height);
