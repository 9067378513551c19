// Work of the platform's own on a thread beside the program (reading a
// library in ahead, loading the font configuration). Such work only makes
// early what its first user would make anyway, so when no thread can be had
// (memory or the host's limits) or memory runs out inside it, it is left to
// that first user: no exception ends the program from there.
#pragma once

void StartPlatformThread(void (*work)());
