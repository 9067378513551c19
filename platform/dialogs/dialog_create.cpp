// CreateDialogIndirectParamW and CreateDialogParamW: the dialog window from
// its template, sized in dialog units of the template's font, its controls in
// template order, WM_INITDIALOG, then shown when the template says so.
#include "dialogs/dialog_create.h"

#include <algorithm>

#include "dialogs/dialog_template.h"
#include "kernel/entry_guard.h"
#include "kernel/modules.h"

namespace {

// A template given only by its address and outside any module's resources
// has no known end; its own counts and terminators bound what is read.
constexpr size_t kUnboundedTemplate = size_t(1) << 24;

// Dialog units to pixels, rounded to the nearest pixel.
int ToPixels(int units, int base, int divisor) {
    const long long product = (long long)units * base;
    return int(product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor));
}

// A dialog or a control at most twice the screen's larger side: nothing
// beyond that can ever be seen, and each window's pixels cost memory.
int ClampToScreen(int pixels) {
    const int limit = 2 * std::max(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return std::clamp(pixels, 0, std::max(limit, 1));
}

RECT PlaceTopLevel(const DialogTemplate& t, HWND parent, SIZE units, int width, int height) {
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    int x = ToPixels(t.x, units.cx, 4), y = ToPixels(t.y, units.cy, 8);
    if (t.style & DS_CENTER) {
        // In the work area: the screen below the device's taskbar.
        RECT work = {0, 0, screenW, screenH};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        x = work.left + (work.right - work.left - width) / 2;
        y = work.top + (work.bottom - work.top - height) / 2;
    } else if (!(t.style & DS_ABSALIGN) && parent) {
        RECT owner;
        if (GetWindowRect(parent, &owner)) x += owner.left, y += owner.top;
    }
    // On the screen as far as it fits.
    if (x + width > screenW) x = screenW - width;
    if (y + height > screenH) y = screenH - height;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    return {x, y, x + width, y + height};
}

// An icon or a bitmap named by the item's ordinal title, for a picture static.
void GivePicture(HWND dialog, HWND control, HINSTANCE instance, const TemplateItem& item) {
    if (lstrcmpiW(item.className.text.c_str(), u"STATIC") != 0) return;
    const DWORD type = item.style & SS_TYPEMASK;
    HANDLE image = nullptr;
    if (type == SS_ICON) {
        image = LoadImageW(instance, MAKEINTRESOURCEW(item.title.ordinal), IMAGE_ICON, 0, 0, 0);
        if (image) SendMessageW(control, STM_SETICON, WPARAM(image), 0);
    } else if (type == SS_BITMAP) {
        image = LoadImageW(instance, MAKEINTRESOURCEW(item.title.ordinal), IMAGE_BITMAP, 0, 0, 0);
        if (image) SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(image));
    }
    DialogState* state = FindDialogState(dialog);
    if (image && state) state->images.push_back(image);
}

bool MakeControl(HWND dialog, HINSTANCE instance, const TemplateItem& item, HFONT font, SIZE units, POINT origin) {
    const int x = origin.x + ToPixels(item.x, units.cx, 4), y = origin.y + ToPixels(item.y, units.cy, 8);
    const int cx = ClampToScreen(ToPixels(item.cx, units.cx, 4)), cy = ClampToScreen(ToPixels(item.cy, units.cy, 8));
    const DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
    LPCWSTR text = item.title.isOrdinal ? u"" : item.title.text.c_str();
    void* data = item.creationData.empty() ? nullptr : const_cast<uint8_t*>(item.creationData.data());
    HWND control = CreateWindowExW(item.exStyle, item.className.text.c_str(), text, style, x, y, cx, cy, dialog,
                                   reinterpret_cast<HMENU>(uintptr_t(item.id)), instance, data);
    if (!control || !IsWindow(dialog)) return false;
    if (font) SendMessageW(control, WM_SETFONT, WPARAM(font), FALSE);
    if (item.title.isOrdinal) GivePicture(dialog, control, instance, item);
    DialogState* state = FindDialogState(dialog);
    if (state && !state->defaultId && lstrcmpiW(item.className.text.c_str(), u"BUTTON") == 0 &&
        (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        state->defaultId = int(item.id);
    return IsWindow(dialog);
}

HWND CreateDialogFrom(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param,
                      ModalRun* modal) {
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HFONT font = (t.style & DS_SETFONT) ? DialogFont(t.face.c_str(), t.pointSize, t.weight, t.italic) : nullptr;
    const SIZE units = FontBaseUnits(font);
    const POINT origin = DialogOrigin(t.style);
    const int width = ClampToScreen(ToPixels(t.cx, units.cx, 4) + 2 * origin.x);
    const int height = ClampToScreen(ToPixels(t.cy, units.cy, 8) + origin.y + origin.x);
    RECT place;
    if (t.style & WS_CHILD) {
        const int x = ToPixels(t.x, units.cx, 4), y = ToPixels(t.y, units.cy, 8);
        place = {x, y, x + width, y + height};
    } else {
        place = PlaceTopLevel(t, parent, units, width, height);
    }
    LPCWSTR className = !t.className.isOrdinal && !t.className.text.empty() ? t.className.text.c_str() : u"Dialog";
    DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    HWND dialog = CreateWindowExW(exStyle, className, t.title.c_str(), t.style & ~WS_VISIBLE, place.left, place.top,
                                  width, height, parent, nullptr, instance, nullptr);
    if (!dialog) return nullptr;
    DialogState* state = AddDialogState(dialog);
    state->font = font;
    state->baseUnits = units;
    state->origin = origin;
    state->modal = modal;
    SetWindowLongW(dialog, DWL_DLGPROC, LONG_PTR(proc));
    if (font) SendMessageW(dialog, WM_SETFONT, WPARAM(font), FALSE);

    for (const TemplateItem& item : t.items) {
        if (!IsWindow(dialog)) return nullptr;
        if (!MakeControl(dialog, instance, item, font, units, origin)) {
            const DWORD error = GetLastError();
            if (IsWindow(dialog)) DestroyWindow(dialog);
            SetLastError(error ? error : ERROR_CLASS_DOES_NOT_EXIST);
            return nullptr;
        }
    }
    if (!IsWindow(dialog)) return nullptr;

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT focusFirst = SendMessageW(dialog, WM_INITDIALOG, WPARAM(first), param);
    if (!IsWindow(dialog)) return nullptr;
    if (focusFirst && first) {
        if ((state = FindDialogState(dialog))) state->lastFocus = first;
        SetFocus(first);
    }
    if ((t.style & WS_VISIBLE) && !modal) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (!(t.style & WS_CHILD) && IsWindow(dialog)) SetForegroundWindow(dialog);
    }
    return IsWindow(dialog) ? dialog : nullptr;
}

}  // namespace

HWND CreateDialogFromBytes(HINSTANCE instance, const uint8_t* bytes, size_t size, HWND parent, DLGPROC proc,
                           LPARAM param, ModalRun* modal) {
    DialogTemplate parsed;
    if (!ParseDialogTemplate(bytes, size, &parsed)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return CreateDialogFrom(instance, parsed, parent, proc, param, modal);
}

bool FindDialogResource(HINSTANCE instance, LPCWSTR name, const uint8_t** bytes, size_t* size) {
    HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(instance, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    *bytes = static_cast<const uint8_t*>(data);
    *size = SizeofResource(instance, resource);
    return true;
}

size_t TemplateSpan(HINSTANCE instance, const void* dlgTemplate) {
    const auto* at = static_cast<const uint8_t*>(dlgTemplate);
    for (Module* m : {ModuleFromHandle(instance), ModuleFromHandle(nullptr)}) {
        if (!m) continue;
        for (const ResourceEntry& entry : m->resources.entries)
            if (entry.data && at >= entry.data && at < entry.data + entry.size) return size_t(entry.data + entry.size - at);
    }
    return kUnboundedTemplate;
}

extern "C" HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dlgTemplate, HWND parent,
                                           DLGPROC proc, LPARAM param) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        if (!dlgTemplate) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return CreateDialogFromBytes(instance, reinterpret_cast<const uint8_t*>(dlgTemplate),
                                     TemplateSpan(instance, dlgTemplate), parent, proc, param, nullptr);
    });
}

extern "C" HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                                   LPARAM param) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        const uint8_t* bytes = nullptr;
        size_t size = 0;
        if (!FindDialogResource(instance, templateName, &bytes, &size)) return nullptr;
        return CreateDialogFromBytes(instance, bytes, size, parent, proc, param, nullptr);
    });
}
