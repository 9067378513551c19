// The start of a program that scans a menu folder: the word sort's
// collators and the icon themes' indexes take milliseconds to load, and a
// scan wants them first (to sort the top folder, for its first icon).
#pragma once

// Starts a thread that makes them ready beside the program's own start; a
// comparison or icon that comes sooner waits for it. Each is made once and
// only read afterwards, so the thread may still run when the program ends.
void StartScanPreparation();
