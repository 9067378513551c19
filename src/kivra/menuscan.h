// The two passes of the folder scan, apart from ScanMenuFolder so that a
// folder that changes between them can be tested.
#pragma once

#include "menutree.h"

// The folders on the way from the scan's start to the folder being
// scanned: a folder shortcut that leads back to one of them would start a
// cycle, so it is shown as an ordinary item instead.
struct ScanChain {
    LPCWSTR path;
    const ScanChain* up;
    int depth;
};

// What the first pass counted: the entries taken and the characters of
// their file and display names with a terminator each.
struct FolderMeasure {
    DWORD count;
    size_t poolChars;
};

// Folder shortcuts without a cycle can still make a tree that grows
// exponentially with its depth (each target holding a real subfolder that
// holds two shortcuts to the next level), and one folder can hold millions
// of files. A scan takes at most so many entries and scans at most so many
// folders; a folder that it reaches after either is spent is shown empty,
// and a folder with more entries than are left is not listed at all, as if
// its block could not be made (its count stops at the first entry too many).
struct ScanBudget {
    DWORD entries;
    DWORD folders;
};
const ScanBudget kScanBudget = {250000, 25000};

// The answers of GetFileAttributesW for the latest distinct target texts of
// one scan pass. Many shortcuts to one program then ask the files once; a
// new scan (at start, on reload, on Refresh) starts with none, so it sees
// the targets as they are. A zeroed record holds nothing.
const int kKnownTargets = 32;
struct KnownTarget {
    DWORD hash;
    DWORD attributes;
    WCHAR text[MAX_PATH];
};
struct ScanTargets {
    int used;
    int next;  // the slot the next new answer takes
    KnownTarget slots[kKnownTargets];
};
// What one scan pass carries from folder to folder.
struct ScanPass {
    ScanBudget left;
    ScanTargets targets;
};
static_assert(sizeof(ScanPass) < 20000, "a pass record lives on the stack");

// GetFileAttributesW(target), or its answer for the same text earlier in
// the pass; without `known`, always asked.
DWORD TargetAttributes(LPCWSTR target, ScanTargets* known);
// Whether two texts are the same character for character.
BOOL SameText(LPCWSTR a, LPCWSTR b);

// ScanMenuFolder with its own budget.
MenuListing* ScanMenuFolderWithin(LPCWSTR path, DWORD& counter, MenuEntry* parent, BOOL followShortcuts,
                                  ScanBudget budget);

// The first pass: counts at most `most` + 1 entries.
FolderMeasure MeasureMenuFolder(LPCWSTR path, DWORD most = 0xFFFFFFFE);
// The second pass, into a block made for `room`: fills the entries as the
// folder is now, but never more than room.count of them and never more
// pool than room.poolChars (an entry that finds no room is left out).
// Sets and returns the listing's count. `chain` holds the folder itself;
// `known` is the pass's record of target attributes (null: none kept).
DWORD FillMenuListing(MenuListing* listing, FolderMeasure room, LPCWSTR path, DWORD& counter, MenuEntry* parent,
                      BOOL followShortcuts, const ScanChain* chain, ScanTargets* known = nullptr);

// The display name (and with SHGFI_SYSICONINDEX in `flags` the small icon)
// of the entry `found` at `entryPath`. A file the shell cannot describe
// keeps its own name and gets the generic icon of its type, judged from its
// name and attributes alone.
void DescribeMenuEntry(LPCWSTR entryPath, const WIN32_FIND_DATAW& found, UINT flags, SHFILEINFO* info);
