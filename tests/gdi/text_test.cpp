// Fonts and text: faces found through fontconfig, extents of DejaVu Sans,
// heights as LOGFONTW gives them, and DrawTextW placement judged by the
// bounding box of the pixels it inks.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <thread>

#include "device.h"
#include "device_fixture.h"
#include "gdi/fonts.h"
#include "gdi/objects.h"
#include "gdi_helpers.h"

namespace {
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, const char16_t* face = u"", BYTE italic = 0, BYTE underline = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfCharSet = DEFAULT_CHARSET;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

std::string FamilyOf(HFONT font) { return FontFaceFamily(FaceOfFont(GdiCast<Font>(font, GdiKind::Font))); }

SIZE Extent(HDC dc, const char16_t* text) {
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text, int(std::char_traits<char16_t>::length(text)), &size));
    return size;
}

// A canvas with a font selected and black text on white.
struct TextCanvas : Canvas {
    TextCanvas(int w, int h, HFONT f) : Canvas(w, h), font(f) {
        old = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
    }
    ~TextCanvas() {
        SelectObject(dc, old);
        DeleteObject(font);
    }
    HFONT font;
    HGDIOBJ old;
};
}  // namespace

TEST(Fonts, EmptyAndUnknownFacesGiveDejaVuSans) {
    HFONT empty = MakeFont(-12);
    HFONT unknown = MakeFont(-12, FW_NORMAL, u"Tahoma Pocket Nonexistent");
    HFONT named = MakeFont(-12, FW_NORMAL, u"DejaVu Sans Mono");
    EXPECT_EQ(FamilyOf(empty), "DejaVu Sans");
    EXPECT_EQ(FamilyOf(unknown), "DejaVu Sans");
    EXPECT_EQ(FamilyOf(named), "DejaVu Sans Mono");
    LOGFONTW back{};
    EXPECT_EQ(GetObjectW(unknown, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(std::u16string(back.lfFaceName), u"Tahoma Pocket Nonexistent");  // as asked
    EXPECT_EQ(back.lfHeight, -12);
    DeleteObject(empty);
    DeleteObject(unknown);
    DeleteObject(named);
}

// A program prepares fontconfig on a thread of its own while its start goes
// on; fonts made meanwhile wait for it and match as they would without it.
TEST(Fonts, FontsMadeWhileFontconfigIsPreparedMatchTheSame) {
    std::thread prepare(PrepareFonts);
    HFONT meanwhile = MakeFont(-12, FW_NORMAL, u"DejaVu Sans Mono");
    prepare.join();
    HFONT after = MakeFont(-12, FW_NORMAL, u"Tahoma Pocket Nonexistent");
    EXPECT_EQ(FamilyOf(meanwhile), "DejaVu Sans Mono");
    EXPECT_EQ(FamilyOf(after), "DejaVu Sans");
    // The system font's face was made ahead: a font like it finds it.
    const size_t faces = CachedFontFaces();
    HFONT menu = MakeFont(-12, FW_DONTCARE);
    EXPECT_EQ(FamilyOf(menu), "DejaVu Sans");
    EXPECT_EQ(CachedFontFaces(), faces);
    PrepareFonts();  // again: nothing more to do
    EXPECT_EQ(CachedFontFaces(), faces);
    DeleteObject(meanwhile);
    DeleteObject(after);
    DeleteObject(menu);
}

// fontconfig's configuration goes at a sleep once no match has needed it
// for a while; faces made before keep drawing, and a font made afterwards
// reads the configuration again and matches as before.
TEST(Fonts, FontconfigGoesWhenIdleAndTheNextMatchReadsItAgain) {
    HFONT before = MakeFont(-12, FW_NORMAL, u"DejaVu Sans Mono");
    ASSERT_EQ(FamilyOf(before), "DejaVu Sans Mono");
    EXPECT_FALSE(ReleaseFontconfig(kFontconfigIdleMs)) << "a match just needed it";
    EXPECT_TRUE(ReleaseFontconfig(0));
    EXPECT_FALSE(ReleaseFontconfig(0)) << "already gone";

    EXPECT_EQ(FamilyOf(before), "DejaVu Sans Mono");
    HFONT after = MakeFont(-17, FW_BOLD, u"DejaVu Sans Mono");
    HFONT missing = MakeFont(-17, FW_NORMAL, u"Tahoma Pocket Nonexistent");
    EXPECT_EQ(FamilyOf(after), "DejaVu Sans Mono");
    EXPECT_EQ(FamilyOf(missing), "DejaVu Sans");
    EXPECT_TRUE(ReleaseFontconfig(0));
    DeleteObject(before);
    DeleteObject(after);
    DeleteObject(missing);
}

TEST(Fonts, HeightsFollowLogFont) {
    Canvas canvas(10, 10);
    struct Case {
        LONG lfHeight;
        int cellMin, cellMax;
    } cases[] = {
        {-12, 13, 15},  // character height 12: DejaVu's cell is 14
        {-24, 27, 29},
        {20, 20, 20},  // a positive height is the cell itself
        {0, 13, 15},   // the default size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lfHeight);
        HFONT font = MakeFont(c.lfHeight);
        HGDIOBJ old = SelectObject(canvas.dc, font);
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
        EXPECT_GE(tm.tmHeight, c.cellMin);
        EXPECT_LE(tm.tmHeight, c.cellMax);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(Extent(canvas.dc, u"Mg").cy, tm.tmHeight);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        SelectObject(canvas.dc, old);
        DeleteObject(font);
    }
}

TEST(Fonts, ExtentsGrowWithTextSizeAndWeight) {
    Canvas canvas(10, 10);
    HFONT regular = MakeFont(-12), big = MakeFont(-24), bold = MakeFont(-12, FW_BOLD);
    HGDIOBJ old = SelectObject(canvas.dc, regular);
    SIZE a = Extent(canvas.dc, u"Notes"), ab = Extent(canvas.dc, u"Notes and more");
    SIZE none = Extent(canvas.dc, u"");
    EXPECT_GT(a.cx, 15);
    EXPECT_LT(a.cx, 50);
    EXPECT_GT(ab.cx, a.cx);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(Extent(canvas.dc, u"iiii").cx < Extent(canvas.dc, u"WWWW").cx, true);
    SelectObject(canvas.dc, big);
    SIZE big_a = Extent(canvas.dc, u"Notes");
    EXPECT_GT(big_a.cx, a.cx * 3 / 2);
    EXPECT_GT(big_a.cy, a.cy);
    SelectObject(canvas.dc, bold);
    EXPECT_GT(Extent(canvas.dc, u"Notes").cx, a.cx);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(canvas.dc, old);
    DeleteObject(regular);
    DeleteObject(big);
    DeleteObject(bold);
}

TEST(Fonts, FitCountAndPartialExtents) {
    Canvas canvas(10, 10);
    HFONT font = MakeFont(-12);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    const char16_t* text = u"Calculator";
    int n = 10;
    int partial[10] = {};
    SIZE size{};
    int fit = -1;
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text, n, -1, &fit, partial, &size));
    EXPECT_EQ(fit, n);  // no maximum: everything counts
    for (int i = 1; i < n; ++i) EXPECT_GT(partial[i], partial[i - 1]);
    EXPECT_EQ(partial[n - 1], size.cx);
    EXPECT_EQ(size.cx, Extent(canvas.dc, text).cx);

    // A maximum between two partial extents: the characters that fit.
    int limit = partial[3] + (partial[4] - partial[3]) / 2;
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text, n, limit, &fit, nullptr, &size));
    EXPECT_EQ(fit, 4);
    EXPECT_EQ(size.cx, partial[n - 1]);  // the size is still of the whole text
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text, n, 0, &fit, nullptr, &size));
    EXPECT_EQ(fit, 0);
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text, n, partial[n - 1], &fit, nullptr, &size));
    EXPECT_EQ(fit, n);
    EXPECT_FALSE(GetTextExtentExPointW(canvas.dc, text, n, -1, nullptr, nullptr, nullptr));
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}

TEST(DrawText, AlignmentInTheRectangle) {
    struct Case {
        UINT format;
        const char* what;
    } cases[] = {
        {DT_SINGLELINE | DT_LEFT | DT_VCENTER, "left"},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, "centre"},
        {DT_SINGLELINE | DT_RIGHT | DT_VCENTER, "right"},
        {DT_SINGLELINE | DT_LEFT | DT_TOP, "top"},
        {DT_SINGLELINE | DT_LEFT | DT_BOTTOM, "bottom"},
    };
    RECT box{10, 5, 190, 45};
    RECT ink[5];
    for (int i = 0; i < 5; ++i) {
        TextCanvas c(200, 50, MakeFont(-12));
        RECT r = box;
        int height = DrawTextW(c.dc, u"Pocket Word", -1, &r, cases[i].format);
        EXPECT_GT(height, 0) << cases[i].what;
        ink[i] = InkBox(c, RGB(255, 255, 255));
        EXPECT_GT(ink[i].right, ink[i].left) << cases[i].what;
        EXPECT_GE(ink[i].left, box.left) << cases[i].what;
        EXPECT_LE(ink[i].right, box.right) << cases[i].what;
    }
    int width = ink[0].right - ink[0].left;
    EXPECT_LE(ink[0].left, box.left + 2);
    EXPECT_NEAR((ink[1].left + ink[1].right) / 2, (box.left + box.right) / 2, 2);
    EXPECT_GE(ink[2].right, box.right - 2);
    EXPECT_EQ(ink[1].right - ink[1].left, width);
    EXPECT_EQ(ink[2].right - ink[2].left, width);
    // Vertical: centred ink lies in the middle; top and bottom at the edges.
    EXPECT_NEAR((ink[0].top + ink[0].bottom) / 2, (box.top + box.bottom) / 2, 3);
    EXPECT_LE(ink[3].top, box.top + 4);
    EXPECT_GE(ink[4].bottom, box.bottom - 4);
    EXPECT_LT(ink[3].top, ink[0].top);
    EXPECT_GT(ink[4].top, ink[0].top);
}

TEST(DrawText, CalcRectWordBreakAndEllipsis) {
    TextCanvas c(200, 100, MakeFont(-12));
    TEXTMETRICW tm{};
    GetTextMetricsW(c.dc, &tm);
    RECT r{0, 0, 1000, 0};
    EXPECT_EQ(DrawTextW(c.dc, u"Pocket Word", -1, &r, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
    EXPECT_EQ(r.right, Extent(c.dc, u"Pocket Word").cx);
    EXPECT_EQ(r.bottom, tm.tmHeight);
    EXPECT_EQ(InkBox(c, RGB(255, 255, 255)).right, 0);  // measuring draws nothing

    // Wrapping at blanks: three words in a narrow rectangle give three lines.
    int wordWidth = Extent(c.dc, u"Spreadsheet").cx;
    RECT narrow{0, 0, wordWidth + 4, 0};
    int height = DrawTextW(c.dc, u"Spreadsheet Calculator Notes", -1, &narrow, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 3 * tm.tmHeight);
    EXPECT_LE(narrow.right, wordWidth + 4);
    RECT drawn{0, 0, wordWidth + 4, 100};
    DrawTextW(c.dc, u"Spreadsheet Calculator Notes", -1, &drawn, DT_WORDBREAK);
    RECT ink = InkBox(c, RGB(255, 255, 255));
    EXPECT_GT(ink.bottom - ink.top, 2 * tm.tmHeight);
    EXPECT_LE(ink.right, wordWidth + 4);
    // Lines given by line feeds.
    RECT lines{0, 0, 200, 0};
    EXPECT_EQ(DrawTextW(c.dc, u"one\ntwo\r\nthree", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);

    // An ellipsis keeps a long name inside its rectangle.
    c.Fill(RGB(255, 255, 255));
    RECT slot{0, 0, 60, 20};
    DrawTextW(c.dc, u"A very long program name indeed", -1, &slot, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    ink = InkBox(c, RGB(255, 255, 255));
    EXPECT_GT(ink.right, 30);
    EXPECT_LE(ink.right, 60);
}

TEST(DrawText, PrefixUnderlinesUnlessNoPrefix) {
    TEXTMETRICW tm{};
    int withPrefix, noPrefix, plainHeight, prefixHeight;
    {
        TextCanvas c(200, 30, MakeFont(-12));
        GetTextMetricsW(c.dc, &tm);
        RECT r{0, 0, 200, 30};
        DrawTextW(c.dc, u"E&xit", -1, &r, DT_SINGLELINE);
        RECT ink = InkBox(c, RGB(255, 255, 255));
        withPrefix = ink.right;
        prefixHeight = ink.bottom;
    }
    {
        TextCanvas c(200, 30, MakeFont(-12));
        RECT r{0, 0, 200, 30};
        DrawTextW(c.dc, u"Exit", -1, &r, DT_SINGLELINE);
        RECT ink = InkBox(c, RGB(255, 255, 255));
        EXPECT_EQ(ink.right, withPrefix);  // the '&' is not shown
        plainHeight = ink.bottom;
    }
    EXPECT_GT(prefixHeight, plainHeight);  // the underline lies below the letters
    {
        TextCanvas c(200, 30, MakeFont(-12));
        RECT r{0, 0, 200, 30};
        DrawTextW(c.dc, u"E&xit", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
        noPrefix = InkBox(c, RGB(255, 255, 255)).right;
    }
    EXPECT_GT(noPrefix, withPrefix);  // the '&' is drawn
}

TEST(TextOut, OpaqueFillsTheCellTransparentDoesNot) {
    TextCanvas c(100, 30, MakeFont(-12));
    SetBkColor(c.dc, RGB(0, 0, 128));
    SetTextColor(c.dc, RGB(255, 255, 255));
    SetBkMode(c.dc, OPAQUE);
    ASSERT_TRUE(TextOutW(c.dc, 5, 5, u"ab", 2));
    SIZE size = Extent(c.dc, u"ab");
    EXPECT_EQ(c.At(5, 5), RGB(0, 0, 128));  // a corner of the cell
    EXPECT_EQ(c.At(5 + size.cx - 1, 5 + size.cy - 1), RGB(0, 0, 128));
    EXPECT_EQ(c.At(5 + size.cx, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(c.dc), RGB(0, 0, 128));

    c.Fill(RGB(255, 255, 255));
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(255, 0, 0));
    TextOutW(c.dc, 5, 5, u"ab", 2);
    EXPECT_EQ(c.At(5, 5), RGB(255, 255, 255));
    // Anti-aliased: besides pure text colour there are blended edge pixels.
    bool pure = false, blended = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            COLORREF p = c.At(x, y);
            if (p == RGB(255, 0, 0)) pure = true;
            else if (p != RGB(255, 255, 255) && GetRValue(p) == 255) blended = true;
        }
    EXPECT_TRUE(pure);
    EXPECT_TRUE(blended);
}

TEST(Fonts, OddLogFontsStillGiveAUsableFont) {
    Canvas canvas(10, 10);
    LOGFONTW cases[4]{};
    cases[0].lfHeight = INT32_MIN;
    cases[1].lfHeight = 1000000;
    cases[2].lfHeight = -12;
    cases[2].lfWeight = -5;
    cases[3].lfHeight = -12;
    for (WCHAR& c : cases[3].lfFaceName) c = u'Q';  // no terminator in the face name
    for (const LOGFONTW& lf : cases) {
        HFONT font = CreateFontIndirectW(&lf);
        ASSERT_NE(font, nullptr);
        HGDIOBJ old = SelectObject(canvas.dc, font);
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
        EXPECT_GT(tm.tmHeight, 0);
        EXPECT_LE(tm.tmHeight, 4096);
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(canvas.dc, u"ok", 2, &size));
        SelectObject(canvas.dc, old);
        DeleteObject(font);
    }
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

TEST(Fonts, CharactersTheFaceLacksComeFromAnotherFont) {
    // DejaVu Sans has no CJK ideographs; a fallback font on the host draws them.
    std::string fonts;
    RunProgram({"/usr/bin/fc-list", ":charset=65e5 672c", "file"}, &fonts);
    if (fonts.empty()) GTEST_SKIP() << "no font on this host has CJK ideographs";
    TextCanvas c(100, 30, MakeFont(-12));
    SIZE size = Extent(c.dc, u"\u65e5\u672c");
    EXPECT_GT(size.cx, 12);
    TextOutW(c.dc, 2, 2, u"\u65e5\u672c", 2);
    RECT ink = InkBox(c, RGB(255, 255, 255));
    EXPECT_GT(ink.right - ink.left, 12);
}

TEST(Fonts, ItalicAndUnderlineShowInThePixels) {
    auto inkOf = [](BYTE italic, BYTE underline, TEXTMETRICW* tm) {
        TextCanvas c(80, 30, MakeFont(-16, FW_NORMAL, u"", italic, underline));
        GetTextMetricsW(c.dc, tm);
        TextOutW(c.dc, 5, 5, u"lll", 3);
        return InkBox(c, RGB(255, 255, 255));
    };
    TEXTMETRICW plainTm{}, italicTm{}, underTm{};
    RECT plain = inkOf(0, 0, &plainTm), italic = inkOf(1, 0, &italicTm), under = inkOf(0, 1, &underTm);
    EXPECT_EQ(plainTm.tmItalic, 0);
    EXPECT_EQ(italicTm.tmItalic, 1);
    EXPECT_EQ(underTm.tmUnderlined, 1);
    // Slanted strokes of "l" cover more columns than upright ones.
    EXPECT_GT(italic.right - italic.left, plain.right - plain.left);
    EXPECT_GT(under.bottom, plain.bottom);
}

// A stream of different fonts keeps only a few faces once the fonts are
// gone, and never lets go of one a font still holds, selected or not.
TEST(Fonts, TheFaceCacheIsBoundedAndKeepsFacesInUse) {
    auto pixelsOf = [](HDC dc, int w, int h) {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    };
    // Deleted while selected, then drawn with again after the churn.
    Canvas canvas(80, 30);
    HFONT held = MakeFont(-17, FW_BOLD);
    HGDIOBJ old = SelectObject(canvas.dc, held);
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOutW(canvas.dc, 2, 2, u"Held", 4);
    const std::vector<COLORREF> before = pixelsOf(canvas.dc, 80, 30);
    DeleteObject(held);
    HFONT kept = MakeFont(-15);  // not selected, not deleted
    const std::string keptFamily = FamilyOf(kept);

    const size_t start = CachedFontFaces();
    for (LONG height = -30; height > -330; --height) {
        Canvas scratch(40, 20);
        HFONT font = MakeFont(height, FW_NORMAL, u"DejaVu Serif");
        SelectObject(scratch.dc, font);
        TextOutW(scratch.dc, 0, 0, u"x", 1);
        SelectObject(scratch.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    EXPECT_LE(CachedFontFaces(), start + 16);

    canvas.Fill(RGB(255, 255, 255));
    TextOutW(canvas.dc, 2, 2, u"Held", 4);
    EXPECT_EQ(pixelsOf(canvas.dc, 80, 30), before);
    EXPECT_EQ(FamilyOf(kept), keptFamily);
    SelectObject(canvas.dc, old);
    DeleteObject(kept);
}

// Text in many scripts at a large size keeps a bounded set of glyphs, and
// each drawn glyph is still right.
TEST(Fonts, AFacesGlyphsStayWithinABudget) {
    HFONT font = MakeFont(-120);
    FontFace* face = FaceOfFont(GdiCast<Font>(font, GdiKind::Font));
    Canvas canvas(200, 160);
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    for (WCHAR c = 0x100; c < 0x800; ++c) TextOutW(canvas.dc, 0, 0, &c, 1);
    EXPECT_LE(face->othersBytes, size_t(9) << 20);
    // A glyph drawn again after the drop is drawn as the first time.
    const WCHAR omega = 0x3A9;
    canvas.Fill(RGB(255, 255, 255));
    TextOutW(canvas.dc, 10, 10, &omega, 1);
    const RECT first = InkBox(canvas, RGB(255, 255, 255));
    for (WCHAR c = 0x400; c < 0x800; ++c) TextOutW(canvas.dc, 0, 0, &c, 1);
    canvas.Fill(RGB(255, 255, 255));
    TextOutW(canvas.dc, 10, 10, &omega, 1);
    const RECT again = InkBox(canvas, RGB(255, 255, 255));
    EXPECT_GT(first.right - first.left, 20);
    EXPECT_EQ(again.left, first.left);
    EXPECT_EQ(again.right, first.right);
    EXPECT_EQ(again.top, first.top);
    EXPECT_EQ(again.bottom, first.bottom);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}
