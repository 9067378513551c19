// Short memories of the platform (statuses and texts trusted for a second)
// are let go when the process is about to sleep in its message loop, so a
// resident program keeps nothing of a scan that is over.
#pragma once

// A hook that drops what its module keeps for a short while; true when it
// let anything go.
void RegisterIdleRelease(bool (*release)());
// Runs the hooks; memory they freed goes back to the system. The first call
// also lets go of the library pages that the start-up alone needed, and of
// what the start-up freed.
void ReleaseIdleMemory();
