// The libraries' pages that the program touched once and may not need again.
#pragma once

// Lets go of the pages of every loaded library's segments that nothing
// writes (or only of the libraries whose file name starts with `prefix`);
// they come back from their files when they are next read. Not while a
// debugger is attached (its breakpoints lie in those pages).
void ReleaseLibraryPages(const char* prefix = nullptr);
// The same, once per process: when the start-up is over (the first sleep of
// the message loop).
void ReleaseStartUpPages();
