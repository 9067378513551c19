// Short memories of the platform (statuses and texts trusted for a second)
// are let go when the process is about to sleep in its message loop, so a
// resident program keeps nothing of a scan that is over.
#pragma once

#include "device/kernel.h"

// A hook that drops what its module keeps for a short while; true when it
// let anything go.
void RegisterIdleRelease(bool (*release)());
// Runs the hooks; memory they freed goes back to the system. The first call
// also lets go of the library pages that the start-up alone needed, and of
// what the start-up freed.
void ReleaseIdleMemory();
// A module that will have something to let go of at GetTickCount() `tick`
// (a configuration unused for a while) asks the message loop to wake then,
// so that it goes while the program is quiet and not at the sleep after the
// next tap. The earliest tick asked for stands until the hooks have run.
void WakeForIdleRelease(DWORD tick);
// Milliseconds the loop may sleep before the hooks should run again; -1 when
// nothing waits for them.
int IdleReleaseDueIn();
