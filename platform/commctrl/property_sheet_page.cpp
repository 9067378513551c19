// CreatePropertySheetPageW and DestroyPropertySheetPage: the sheet's copies of
// page records, with the page callback's PSPCB_CREATE and PSPCB_RELEASE and the
// reference count of PSP_USEREFPARENT.
#include <string.h>

#include <set>

#include "commctrl/page_template.h"
#include "commctrl/sheet_pages.h"
#include "kernel/entry_guard.h"
#include "device.h"

namespace {

const uint32_t kPageMagic = 0x50535031;  // "PSP1"
// The largest template a PSP_DLGINDIRECT page may point at: its length is not
// given, so the walk of it stops here.
const size_t kIndirectTemplateLimit = 0x10000;

std::set<_PSP*>& LivePages() {
    static std::set<_PSP*> pages;
    return pages;
}

// The device's size, or this record's size with up to 64 KB of the caller's
// own data after it.
bool IsAcceptedSize(DWORD size) {
    return size == PROPSHEETPAGE_DEVICE_SIZE || (size >= sizeof(PROPSHEETPAGEW) && size <= 0x10000);
}

std::u16string LoadTitle(HINSTANCE instance, LPCWSTR title) {
    if (!title) return u"";
    if (!IS_INTRESOURCE(title)) return title;
    WCHAR buffer[256] = {0};
    if (!LoadStringW(instance, UINT(uintptr_t(title)), buffer, 256)) return u"";
    return buffer;
}

}  // namespace

_PSP* LivePage(HPROPSHEETPAGE page) {
    return page && LivePages().count(page) && page->magic == kPageMagic ? page : nullptr;
}

bool FindPageTemplate(_PSP* page, const DLGTEMPLATE** dlgTemplate, size_t* size) {
    const PROPSHEETPAGEW* record = PageRecord(page);
    const DLGTEMPLATE* found = nullptr;
    size_t limit = 0;
    if (record->dwFlags & PSP_DLGINDIRECT) {
        found = record->pResource;
        limit = kIndirectTemplateLimit;
    } else {
        HRSRC resource = FindResourceW(record->hInstance, record->pszTemplate, RT_DIALOG);
        if (!resource) return false;
        HGLOBAL loaded = LoadResource(record->hInstance, resource);
        found = loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
        limit = SizeofResource(record->hInstance, resource);
    }
    if (!found) return false;
    size_t length = DialogTemplateSize(found, limit);
    if (!length) return false;
    *dlgTemplate = found;
    *size = length;
    return true;
}

std::u16string PageTabText(_PSP* page, const DLGTEMPLATE* dlgTemplate, size_t size) {
    if (page->hasTitle) return page->title;
    return DialogTemplateCaption(dlgTemplate, size);
}

bool AllowPageCreate(_PSP* page) {
    PROPSHEETPAGEW* record = PageRecord(page);
    if (!(record->dwFlags & PSP_USECALLBACK) || !record->pfnCallback) return true;
    return record->pfnCallback(nullptr, PSPCB_CREATE, record) != 0;
}

extern "C" HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page) {
    return GuardEntry(HPROPSHEETPAGE(nullptr), [&]() -> HPROPSHEETPAGE {
        if (!page || !IsAcceptedSize(page->dwSize)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if ((page->dwFlags & PSP_DLGINDIRECT) ? !page->pResource : !page->pszTemplate) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto* created = new _PSP;
        created->magic = kPageMagic;
        // A record of the device's size is the whole record here; a longer one
        // carries the caller's own data after it, which the page gets back.
        size_t bytes = page->dwSize == PROPSHEETPAGE_DEVICE_SIZE ? sizeof(PROPSHEETPAGEW) : page->dwSize;
        created->record.assign((bytes + 7) / 8, 0);
        memcpy(created->record.data(), page, bytes);
        PROPSHEETPAGEW* record = PageRecord(created);
        if (record->dwFlags & PSP_USETITLE) {
            created->hasTitle = true;
            created->title = LoadTitle(record->hInstance, record->pszTitle);
        }
        record->pszTitle = created->hasTitle ? created->title.c_str() : nullptr;
        LivePages().insert(created);
        if ((record->dwFlags & PSP_USEREFPARENT) && record->pcRefParent) ++*record->pcRefParent;
        return created;
    });
}

extern "C" BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        _PSP* live = LivePage(page);
        if (!live) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        LivePages().erase(live);
        PROPSHEETPAGEW* record = PageRecord(live);
        if ((record->dwFlags & PSP_USECALLBACK) && record->pfnCallback)
            record->pfnCallback(nullptr, PSPCB_RELEASE, record);
        if ((record->dwFlags & PSP_USEREFPARENT) && record->pcRefParent) --*record->pcRefParent;
        live->magic = 0;
        delete live;
        return TRUE;
    });
}
