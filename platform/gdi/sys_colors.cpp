// The system colours of a Pocket PC: white windows and menus, black text,
// grey buttons, a dark blue selection.
#include "device/gdi.h"
#include "gdi/objects.h"
#include "kernel/entry_guard.h"

namespace {
const COLORREF kSysColors[COLOR_STATICTEXT + 1] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(255, 255, 255),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(224, 224, 224),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(255, 255, 255),  // COLOR_STATIC
    RGB(0, 0, 0),        // COLOR_STATICTEXT
};
}  // namespace

extern "C" DWORD GetSysColor(int index) {
    return GuardEntry(DWORD(0), [&]() -> DWORD {
        if (index < 0 || index > COLOR_STATICTEXT) return 0;
        return kSysColors[index];
    });
}

extern "C" HBRUSH GetSysColorBrush(int index) {
    return GuardEntry(HBRUSH(nullptr), [&]() -> HBRUSH {
        // All made at the first call, once, whichever thread comes first.
        struct Brushes {
            Brush* of[COLOR_STATICTEXT + 1];
        };
        static const Brushes brushes = [] {
            Brushes made{};
            for (int i = 0; i <= COLOR_STATICTEXT; ++i) {
                auto* b = new Brush;
                b->color = kSysColors[i];
                b->stock = true;
                RegisterGdiObject(b);
                made.of[i] = b;
            }
            return made;
        }();
        if (index < 0 || index > COLOR_STATICTEXT) return nullptr;
        return reinterpret_cast<HBRUSH>(brushes.of[index]);
    });
}
