// A look at a host shared object before the dynamic loader maps it: the
// loader trusts the program headers, and a segment that reaches past the end
// of a cut-off file would fault when it is touched.
#pragma once

#include <stddef.h>
#include <stdint.h>

// True for a complete ELF shared object of this machine's kind.
bool IsLoadableSharedObject(const uint8_t* bytes, size_t size);
