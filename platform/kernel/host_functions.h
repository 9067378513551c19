// Functions of a host library that the platform opens by file name when they
// are first needed instead of linking the library to every program (see
// gdi/font_libraries.h and kernel/collation_library.h).
#pragma once

// Opens LIBRARY (its own symbols kept local to it) and stores the address of
// each of the COUNT functions NAMES through the matching pointer of SLOTS
// (each the address of a function pointer); true when the library and every
// function are there.
bool OpenHostFunctions(const char* library, const char* const* names, void* const* slots, int count);
