// Records of the dialogs of this process, the shared template fonts and the
// order of a dialog's controls.
#include "dialogs/dialog_state.h"

#include <map>
#include <string>
#include <unordered_map>

#include "gwe/creation_order.h"

namespace {

std::unordered_map<HWND, DialogState>& States() {
    static std::unordered_map<HWND, DialogState> states;
    return states;
}

struct FontKey {
    std::u16string face;
    int points;
    int weight;
    bool italic;
    bool operator<(const FontKey& o) const {
        if (face != o.face) return face < o.face;
        if (points != o.points) return points < o.points;
        if (weight != o.weight) return weight < o.weight;
        return italic < o.italic;
    }
};

// The platform's screens are 96 dots to the inch, as its fonts assume.
constexpr int kDotsPerInch = 96;

DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLongW(hwnd, GWL_STYLE)); }

bool IsContainer(HWND hwnd) {
    if (DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) return true;
    return (StyleOf(hwnd) & WS_CHILD) && (StyleOf(hwnd) & DS_CONTROL) && FindDialogState(hwnd);
}

void AddControls(HWND parent, std::vector<HWND>* out, int depth) {
    std::vector<HWND> children;
    ChildrenInCreationOrder(parent, &children);
    for (HWND hwnd : children) {
        if (depth < 8 && IsContainer(hwnd))
            AddControls(hwnd, out, depth + 1);
        else
            out->push_back(hwnd);
    }
}

}  // namespace

DialogState* FindDialogState(HWND dialog) {
    auto it = States().find(dialog);
    return it == States().end() ? nullptr : &it->second;
}

DialogState* AddDialogState(HWND dialog) {
    DropDialogState(dialog);  // a record left by a window whose handle is used again
    return &States()[dialog];
}

void DropDialogState(HWND dialog) {
    auto it = States().find(dialog);
    if (it == States().end()) return;
    std::vector<HANDLE> images = std::move(it->second.images);
    States().erase(it);
    for (HANDLE image : images)
        if (!DestroyIcon(static_cast<HICON>(image))) DeleteObject(static_cast<HGDIOBJ>(image));
}

HFONT DialogFont(const WCHAR* face, int points, int weight, bool italic) {
    static std::map<FontKey, HFONT>& fonts = *new std::map<FontKey, HFONT>;
    FontKey key{face ? face : u"", points, weight, italic};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    LOGFONTW lf = {};
    lf.lfHeight = -((points * kDotsPerInch + 36) / 72);
    lf.lfWeight = weight > 0 ? weight : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    for (size_t i = 0; i + 1 < LF_FACESIZE && i < key.face.size(); ++i) lf.lfFaceName[i] = key.face[i];
    HFONT font = CreateFontIndirectW(&lf);
    if (font) fonts[key] = font;
    return font;
}

// The average width is that of the letters A-Z and a-z, rounded, as the
// device measures it for dialogs: a font's own average (of all its
// characters) runs narrower than the text that fills a dialog.
SIZE FontBaseUnits(HFONT font) {
    SIZE units = {4, 8};
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return units;
    HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    static const WCHAR letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    TEXTMETRICW tm;
    SIZE extent;
    if (GetTextMetricsW(dc, &tm) && tm.tmHeight > 0) {
        units.cy = tm.tmHeight;
        if (GetTextExtentPoint32W(dc, letters, 52, &extent) && extent.cx >= 52)
            units.cx = (extent.cx + 26) / 52;
        else if (tm.tmAveCharWidth > 0)
            units.cx = tm.tmAveCharWidth;
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return units;
}

POINT DialogOrigin(DWORD style) {
    if (!(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION) return {1, kDialogCaptionHeight};
    if ((style & WS_BORDER) || (!(style & WS_CHILD) && (style & DS_MODALFRAME))) return {1, 1};
    return {0, 0};
}

std::vector<HWND> DialogControls(HWND dialog) {
    std::vector<HWND> controls;
    AddControls(dialog, &controls, 0);
    return controls;
}

bool IsControlUsable(HWND dialog, HWND control) {
    for (int depth = 0; control && control != dialog && depth < 16; ++depth) {
        const DWORD style = StyleOf(control);
        if (!IsWindow(control) || !(style & WS_VISIBLE) || (style & WS_DISABLED)) return false;
        control = (style & WS_CHILD) ? GetParent(control) : nullptr;
    }
    return control == dialog;
}
