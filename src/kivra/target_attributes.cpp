// The attributes of shortcut targets as one scan pass learns them: a menu
// holds many shortcuts to a few programs and documents, and asking the files
// about each target once per pass is enough to tell folders from the rest.
#include "menuscan.h"

namespace {

DWORD HashOfText(LPCWSTR text) {
    DWORD hash = 2166136261u;
    for (; *text; ++text) hash = (hash ^ DWORD(*text)) * 16777619u;
    return hash;
}

}  // namespace

DWORD TargetAttributes(LPCWSTR target, ScanTargets* known) {
    int length = lstrlenW(target);
    if (!known || length == 0 || length >= MAX_PATH) return GetFileAttributesW(target);
    DWORD hash = HashOfText(target);
    for (int i = 0; i < known->used; ++i) {
        const KnownTarget& slot = known->slots[i];
        if (slot.hash == hash && SameText(slot.text, target)) return slot.attributes;
    }
    DWORD attributes = GetFileAttributesW(target);
    // When every slot is taken, the oldest answer makes room.
    KnownTarget& slot = known->slots[known->next];
    known->next = (known->next + 1) % kKnownTargets;
    if (known->used < kKnownTargets) ++known->used;
    slot.hash = hash;
    slot.attributes = attributes;
    lstrcpyW(slot.text, target);
    return attributes;
}
