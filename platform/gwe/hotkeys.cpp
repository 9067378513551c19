// Hotkeys are held for the whole device: the registrations of every process
// live in one property of the screen window, read and rewritten under a
// server grab so that two processes cannot take the same key. A registration
// whose window is gone (destroyed, or its process ended) no longer counts.
#include "device.h"
#include "gwe/buttons.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "x11/driver.h"

namespace {

const char kHotKeys[] = "_DEVICE_HOTKEYS";
constexpr UINT kModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

struct HotKey {
    UINT modifiers;
    UINT vk;
    int id;
    XId window;
};

std::vector<HotKey> ReadLive() {
    std::vector<uint32_t> v;
    std::vector<HotKey> keys;
    DrvGetNumbers(DrvScreenWindow(), kHotKeys, &v);
    for (size_t i = 0; i + 4 <= v.size(); i += 4)
        if (DrvWindowExists(v[i + 3])) keys.push_back({v[i], v[i + 1], int(int32_t(v[i + 2])), v[i + 3]});
    return keys;
}

void Write(const std::vector<HotKey>& keys) {
    std::vector<uint32_t> v;
    for (const HotKey& k : keys) v.insert(v.end(), {k.modifiers, k.vk, uint32_t(k.id), k.window});
    DrvSetNumbers(DrvScreenWindow(), kHotKeys, v);
}

// Removes the registrations that match; returns how many went.
size_t Remove(XId window, bool anyId, int id) {
    DrvGrabServer();
    std::vector<HotKey> keys = ReadLive(), kept;
    for (const HotKey& k : keys)
        if (!(k.window == window && (anyId || k.id == id))) kept.push_back(k);
    Write(kept);
    DrvUngrabServer();
    return keys.size() - kept.size();
}

}  // namespace

extern "C" BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!LocalWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        const UINT mods = modifiers & kModifierMask;
        DrvGrabServer();
        std::vector<HotKey> keys = ReadLive();
        for (const HotKey& k : keys)
            if ((k.modifiers & kModifierMask) == mods && k.vk == virtualKey) {
                DrvUngrabServer();
                SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
                return FALSE;
            }
        keys.push_back({modifiers, virtualKey, id, ToXId(hwnd)});
        Write(keys);
        DrvUngrabServer();
        return TRUE;
    });
}

extern "C" BOOL UnregisterHotKey(HWND hwnd, int id) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!GweReady() || Remove(ToXId(hwnd), false, id) == 0) {
            SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
            return FALSE;
        }
        return TRUE;
    });
}

void DropHotKeysOf(HWND hwnd) {
    if (DrvIsOpen()) Remove(ToXId(hwnd), true, 0);
}

bool FindHotKey(UINT modifiers, UINT virtualKey, HWND* hwnd, int* id) {
    if (!GweReady()) return false;
    for (const HotKey& k : ReadLive())
        if ((k.modifiers & kModifierMask) == (modifiers & kModifierMask) && k.vk == virtualKey) {
            *hwnd = ToHwnd(k.window);
            *id = k.id;
            return true;
        }
    return false;
}
