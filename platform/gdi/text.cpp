// Text output and measuring: ExtTextOutW, TextOutW, the extent functions and
// the metrics of the selected font. Glyph coverage is blended in the text
// colour, so edges are anti-aliased over whatever lies below.
#include "device/kernel.h"
#include "gdi/pixels.h"
#include "gdi/text_run.h"
#include "kernel/entry_guard.h"

namespace {
// The next code point at text[i] and how many units it takes.
uint32_t CodePointAt(const WCHAR* text, int count, int i, int* units) {
    uint32_t c = text[i];
    *units = 1;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        *units = 2;
        return 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
    }
    return c;
}

}  // namespace

FontFace* FaceOf(const DeviceContext& dc) {
    return FaceOfFont(dc.font ? dc.font : static_cast<Font*>(GetStockObject(SYSTEM_FONT)));
}

int MeasureRun(FontFace* face, const WCHAR* text, int count, int* partial) {
    int width = 0;
    for (int i = 0; i < count;) {
        int units;
        uint32_t c = CodePointAt(text, count, i, &units);
        width += GlyphFor(face, c).advance;
        for (int k = 0; k < units; ++k)
            if (partial) partial[i + k] = width;
        i += units;
    }
    return width;
}

void DrawRun(DeviceContext& dc, FontFace* face, int x, int y, const WCHAR* text, int count, const RECT& clipIn,
             bool underlineAll, bool strikeOut, int underlineIndex) {
    RECT clip = Intersect(clipIn, EffectiveClip(dc));
    if (IsEmpty(clip)) return;
    uint32_t color = PixelFromColor(dc.textColor);
    int baseline = y + face->ascent;
    int pen = x;
    for (int i = 0; i < count;) {
        int units;
        uint32_t c = CodePointAt(text, count, i, &units);
        const Glyph& g = GlyphFor(face, c);
        int gx = pen + g.left, gy = baseline - g.top;
        RECT box = Intersect(RECT{gx, gy, gx + g.width, gy + g.rows}, clip);
        for (int py = box.top; py < box.bottom; ++py) {
            uint32_t* row = SurfaceRow(dc.surface, py);
            const uint8_t* cov = g.coverage.data() + size_t(py - gy) * g.width - gx;
            for (int px = box.left; px < box.right; ++px)
                if (cov[px]) row[px] = Blend(row[px], color, cov[px]);
        }
        if (underlineAll || i == underlineIndex) {
            int uy = baseline + face->underlinePosition;
            FillSurfaceRect(dc, Intersect(RECT{pen, uy, pen + g.advance, uy + face->lineThickness}, clip), color);
        }
        if (strikeOut) {
            int sy = baseline - face->ascent / 3;
            FillSurfaceRect(dc, Intersect(RECT{pen, sy, pen + g.advance, sy + face->lineThickness}, clip), color);
        }
        pen += g.advance;
        i += units;
    }
}

extern "C" BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, LPINT fit,
                                      LPINT extents, LPSIZE size) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc || !size || (count > 0 && !text) || count < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        FontFace* face = FaceOf(*dc);
        std::vector<int> partial(size_t(count) + 1, 0);
        int width = MeasureRun(face, text, count, partial.data());
        if (fit) {
            int n = count;
            if (maxExtent >= 0) {
                n = 0;
                while (n < count && partial[size_t(n)] <= maxExtent) ++n;
            }
            *fit = n;
        }
        if (extents)
            for (int i = 0; i < count; ++i) extents[i] = partial[size_t(i)];
        size->cx = width;
        size->cy = face->ascent + face->descent;
        return TRUE;
    });
}

extern "C" BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        return GetTextExtentExPointW(dc, text, count, -1, nullptr, nullptr, size);
    });
}

extern "C" BOOL GetTextMetricsW(HDC handle, LPTEXTMETRICW tm) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc || !tm) return FALSE;
        FontFace* face = FaceOf(*dc);
        const LOGFONTW* lf = dc->font ? &dc->font->logFont : nullptr;
        *tm = TEXTMETRICW{};
        tm->tmAscent = face->ascent;
        tm->tmDescent = face->descent;
        tm->tmHeight = face->ascent + face->descent;
        tm->tmInternalLeading = tm->tmHeight - face->em > 0 ? tm->tmHeight - face->em : 0;
        tm->tmAveCharWidth = face->aveCharWidth;
        tm->tmMaxCharWidth = face->maxCharWidth;
        tm->tmWeight = face->weight;
        tm->tmDigitizedAspectX = 96;
        tm->tmDigitizedAspectY = 96;
        tm->tmFirstChar = 0x20;
        tm->tmLastChar = 0xFFFC;
        tm->tmDefaultChar = 0x1F;
        tm->tmBreakChar = 0x20;
        tm->tmItalic = face->italic ? 1 : 0;
        tm->tmUnderlined = lf && lf->lfUnderline ? 1 : 0;
        tm->tmStruckOut = lf && lf->lfStrikeOut ? 1 : 0;
        tm->tmPitchAndFamily = 0x06 | FF_SWISS;  // variable pitch, TrueType
        tm->tmCharSet = lf ? lf->lfCharSet : DEFAULT_CHARSET;
        return TRUE;
    });
}

extern "C" BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                            const INT* dx) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc || (count > 0 && !text)) return FALSE;
        FontFace* face = FaceOf(*dc);
        RECT clip = EffectiveClip(*dc);
        if (rect && (options & ETO_OPAQUE)) FillSurfaceRect(*dc, ToSurface(*dc, *rect), PixelFromColor(dc->bkColor));
        if (rect && (options & ETO_CLIPPED)) clip = Intersect(clip, ToSurface(*dc, *rect));
        int sx = AddClamped(x, dc->origin.x), sy = AddClamped(y, dc->origin.y);
        int n = int(count);
        bool underline = dc->font && dc->font->logFont.lfUnderline;
        bool strike = dc->font && dc->font->logFont.lfStrikeOut;
        if (!dx) {
            if (dc->bkMode == OPAQUE && !(options & ETO_OPAQUE)) {
                int width = MeasureRun(face, text, n);
                FillSurfaceRect(*dc, Intersect(RECT{sx, sy, sx + width, sy + face->ascent + face->descent}, clip),
                                PixelFromColor(dc->bkColor));
            }
            DrawRun(*dc, face, sx, sy, text, n, clip, underline, strike);
            return TRUE;
        }
        // Explicit spacing: each unit at the position the caller gave.
        int pen = sx;
        if (dc->bkMode == OPAQUE && !(options & ETO_OPAQUE)) {
            int width = 0;
            for (int i = 0; i < n; ++i) width += dx[i];
            FillSurfaceRect(*dc, Intersect(RECT{sx, sy, sx + width, sy + face->ascent + face->descent}, clip),
                            PixelFromColor(dc->bkColor));
        }
        for (int i = 0; i < n; ++i) {
            DrawRun(*dc, face, pen, sy, text + i, 1, clip, underline, strike);
            pen += dx[i];
        }
        return TRUE;
    });
}

extern "C" BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (count < 0) return FALSE;
        return ExtTextOutW(dc, x, y, 0, nullptr, text, UINT(count), nullptr);
    });
}
