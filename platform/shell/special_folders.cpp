// SHGetSpecialFolderLocation and SHGetPathFromIDListW. An item list holds
// one item, the folder's device path in UTF-16 with its terminator, and the
// zero-sized item that ends every list; it is allocated with SHGetMalloc's
// allocator, so the caller frees it there.
#include "shell/special_folders.h"

#include <string.h>

#include "device/kernel.h"
#include "device/shell.h"
#include "kernel/entry_guard.h"
#include "kernel/text.h"

namespace {

struct Folder {
    int csidl;
    const char16_t* path;
};
const Folder kFolders[] = {
    {CSIDL_PROGRAMS, u"\\Windows\\Start Menu\\Programs"},
    {CSIDL_PERSONAL, u"\\My Documents"},
    {CSIDL_FAVORITES, u"\\Windows\\Favorites"},
    {CSIDL_STARTUP, u"\\Windows\\StartUp"},
    {CSIDL_RECENT, u"\\Windows\\Recent"},
    {CSIDL_STARTMENU, u"\\Windows\\Start Menu"},
    {CSIDL_DESKTOPDIRECTORY, u"\\Windows\\Desktop"},
    {CSIDL_FONTS, u"\\Windows\\Fonts"},
    {CSIDL_WINDOWS, u"\\Windows"},
    {CSIDL_PROGRAM_FILES, u"\\Program Files"},
};

constexpr uint32_t kItemMagic = 0x50415448;  // "PATH": our own items, told from a stray pointer

}  // namespace

const char16_t* const kSpecialFolders[] = {
    u"\\Windows", u"\\Windows\\Start Menu", u"\\Windows\\Start Menu\\Programs", u"\\Windows\\StartUp",
    u"\\Windows\\Desktop", u"\\Windows\\Favorites", u"\\Windows\\Fonts", u"\\Windows\\Recent",
    u"\\My Documents", u"\\Program Files", nullptr,
};

const char16_t* SpecialFolderPath(int csidl) {
    for (const Folder& folder : kFolders) {
        if (folder.csidl == csidl) return folder.path;
    }
    return nullptr;
}

extern "C" {

HRESULT SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* idList) {
    return GuardEntry(E_OUTOFMEMORY, [&]() -> HRESULT {
        if (!idList) return E_INVALIDARG;
        *idList = nullptr;
        const char16_t* path = SpecialFolderPath(csidl);
        if (!path) return E_INVALIDARG;
        size_t pathBytes = (std::char_traits<char16_t>::length(path) + 1) * sizeof(char16_t);
        // cb, magic, path; then the terminating cb of 0.
        size_t itemBytes = sizeof(USHORT) + sizeof(uint32_t) + pathBytes;
        LPMALLOC allocator;
        if (SHGetMalloc(&allocator) != S_OK) return E_FAIL;
        auto* bytes = static_cast<BYTE*>(allocator->Alloc(itemBytes + sizeof(USHORT)));
        if (!bytes) return E_OUTOFMEMORY;
        USHORT cb = USHORT(itemBytes), end = 0;
        memcpy(bytes, &cb, sizeof cb);
        memcpy(bytes + sizeof cb, &kItemMagic, sizeof kItemMagic);
        memcpy(bytes + sizeof cb + sizeof kItemMagic, path, pathBytes);
        memcpy(bytes + itemBytes, &end, sizeof end);
        *idList = reinterpret_cast<LPITEMIDLIST>(bytes);
        return S_OK;
    });
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST idList, LPWSTR path) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!idList || !path) return FALSE;
        const BYTE* bytes = reinterpret_cast<const BYTE*>(idList);
        USHORT cb;
        uint32_t magic;
        memcpy(&cb, bytes, sizeof cb);
        if (cb < sizeof cb + sizeof magic + sizeof(char16_t)) return FALSE;
        memcpy(&magic, bytes + sizeof cb, sizeof magic);
        if (magic != kItemMagic) return FALSE;
        size_t chars = (cb - sizeof cb - sizeof magic) / sizeof(char16_t);
        if (chars > MAX_PATH) return FALSE;
        std::u16string text(chars, u'\0');
        memcpy(text.data(), bytes + sizeof cb + sizeof magic, chars * sizeof(char16_t));
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        CopyToBuffer(text, path, MAX_PATH);
        return TRUE;
    });
}

}  // extern "C"
