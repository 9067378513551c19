// Getting the device's word sort ready early, and telling equal names apart
// without it. ICU takes milliseconds to build the word sort's collators, the
// first time either lstrcmpW or lstrcmpiW is called; a program's start need
// not wait for that.
#pragma once

#include "device/types.h"

// Builds both collators (on a thread of its own at a program's start; a
// comparison that comes sooner waits for it).
void PrepareWordSort();
// lstrcmpiW(a, b) == 0, without the collator where the answer is plain:
// identical text is equal, and text that differs even after case folding
// and canonical decomposition is not.
bool SameTextIgnoringCase(LPCWSTR a, LPCWSTR b);
