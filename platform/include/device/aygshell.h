// Device API: aygshell, the Pocket PC shell's extensions.
#pragma once

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

// The hardware application buttons: button N sends the virtual key 0xC0 + N.
#define VK_APP1 0xC1
#define VK_APP2 0xC2
#define VK_APP3 0xC3
#define VK_APP4 0xC4

// The virtual key of the lowest-numbered hardware button assigned to the
// program whose file name is exeName (letter case does not count), else 0.
// Also an export of the built-in library "aygshell.dll".
BYTE SHGetAppKeyAssoc(LPCWSTR exeName);

#ifdef __cplusplus
}
#endif
