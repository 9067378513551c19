// The scan of the menu folder begun at start-up on a thread of its own, so
// that it runs while the launcher connects to the window system and makes
// its windows; the first menu takes its tree.
#pragma once

#include "device.h"

struct MenuListing;
struct StartScan;

// Begins the scan of `folder`, as ScanMenuFolder scans it for the root of
// the menu; null when no thread could be made (the menu then scans when it
// is first built).
StartScan* BeginStartScan(LPCWSTR folder);
// Waits for the scan to end and returns its tree; frees the record.
MenuListing* FinishStartScan(StartScan* scan);
