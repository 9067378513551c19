// The platform windows' two fonts: the stock system font as it is, and its
// bold form made once on first use.
#include "gdi/ui_fonts.h"

HFONT PlatformFont(bool bold) {
    if (!bold) return reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    static HFONT title = [] {
        LOGFONTW logfont = {};
        logfont.lfHeight = -12;
        logfont.lfWeight = FW_BOLD;
        logfont.lfCharSet = DEFAULT_CHARSET;
        return CreateFontIndirectW(&logfont);
    }();
    return title;
}
