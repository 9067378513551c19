// The menu tree: one MenuListing block per folder of the menu folder, each
// holding its entries and all their strings, built by ScanMenuFolder.
#pragma once

#include "device.h"
#include "launcher_ids.h"

struct MenuListing;

// Bits of MenuEntry::flags.
#define MEF_FOLDER 4          // a folder or a folder shortcut: has children, no commandId
#define MEF_FOLDERSHORTCUT 8  // a shortcut file whose target is a folder; always with MEF_FOLDER

struct MenuEntry {
    DWORD flags;
    LPWSTR displayName;  // in the listing's string pool
    union {
        DWORD commandId;        // without MEF_FOLDER; IDM_NONE past the last identifier
        MenuListing* children;  // with MEF_FOLDER; null when its block could not be made
    };
    LPWSTR fileName;    // in the pool: the name as the enumeration gave it
    MenuEntry* parent;  // the entry of the enclosing folder; null at the top
    INT iconIndex;      // small icon in the system image list
};

struct MenuListing {
    DWORD count;
    MenuEntry entries[];  // count entries, then the string pool
};

// Bytes of a listing block for `count` entries and a pool of `poolChars`
// characters. The count is followed by the entries at their natural
// alignment (on a 64-bit host the 32-bit count takes 8 bytes with padding).
size_t MenuListingSize(DWORD count, size_t poolChars);

// Scans the folder at `path` into a new listing; `counter` is the next
// command identifier (IDM_FIRSTITEM for a root scan), `parent` the entry
// that stands for the folder (null for the root). Null when the folder's
// block cannot be allocated.
MenuListing* ScanMenuFolder(LPCWSTR path, DWORD& counter, MenuEntry* parent, BOOL followShortcuts);
// For qsort: folders first, then by display name.
int CompareMenuEntries(const void* a, const void* b);
// Frees a listing and every listing below it; null is nothing to free.
void FreeMenuListing(MenuListing* listing);

// The target of the shortcut file `path` into `target` (size characters):
// the quoted part when the text starts with a quote, else the whole text.
// Zero when `path` is no ".LNK" file, cannot be read or does not fit.
BOOL ReadShortcutTarget(LPCWSTR path, LPWSTR target, int size);
// The extension of `path` from its last dot (within its last size - 1
// characters), with a to z upper-cased, into `out`; the dot's position in
// `path`, or null when there is none.
LPCWSTR GetUpperExtension(LPCWSTR path, LPWSTR out, int size);
