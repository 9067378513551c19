// Where DrawTextW breaks lines: at blanks to fit the width, long words kept
// whole, paragraphs at CR, LF and CR LF; what DT_CALCRECT gives for them;
// and drawing a text's lines one by one (as the help viewer does) inks the
// same pixels as drawing the text whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "gdi/text_layout.h"
#include "gdi_helpers.h"

namespace {

struct FontCanvas : Canvas {
    FontCanvas(int w, int h) : Canvas(w, h) {
        LOGFONTW lf{};
        lf.lfHeight = -12;
        font = CreateFontIndirectW(&lf);
        old = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        GetTextMetricsW(dc, &tm);
    }
    ~FontCanvas() {
        SelectObject(dc, old);
        DeleteObject(font);
    }
    int Extent(const std::u16string& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        return size.cx;
    }
    HFONT font;
    HGDIOBJ old;
    TEXTMETRICW tm{};
};

std::vector<std::u16string> LinesOf(HDC dc, const std::u16string& text, int width, UINT format) {
    std::vector<TextLine> lines;
    EXPECT_TRUE(GetTextLines(dc, text.c_str(), int(text.size()), width, format, &lines));
    std::vector<std::u16string> out;
    for (const TextLine& line : lines) out.push_back(text.substr(line.start, line.length));
    return out;
}

const UINT kWrap = DT_WORDBREAK | DT_NOPREFIX;

}  // namespace

TEST(TextLayout, LinesBreakAsDrawTextBreaksThem) {
    struct Case {
        const char16_t* text;
        UINT format;
        const char16_t* widthOf;  // the width is this text's extent, plus `more`
        int more;
        std::vector<std::u16string> lines;
    } cases[] = {
        // A line takes what fits exactly, and breaks at the last blank before what does not.
        {u"Spreadsheet Calculator Notes", kWrap, u"Spreadsheet Calculator", 0, {u"Spreadsheet Calculator", u"Notes"}},
        {u"Spreadsheet Calculator Notes", kWrap, u"Spreadsheet Calculator", -1, {u"Spreadsheet", u"Calculator Notes"}},
        // A word wider than the line stays whole, first or in the middle.
        {u"Supercalifragilistic is long", kWrap, u"is long", 0, {u"Supercalifragilistic", u"is long"}},
        {u"a Supercalifragilistic b", kWrap, u"a b", 0, {u"a", u"Supercalifragilistic", u"b"}},
        // Blanks at a break belong to no line.
        {u"one   two", kWrap, u"one", 0, {u"one", u"two"}},
        {u"ab cd", kWrap, u"", 0, {u"ab", u"cd"}},
        {u"ab cd", kWrap, u"", -40, {u"ab", u"cd"}},
        {u"  lead word", kWrap, u"  lead word", 0, {u"  lead word"}},
        // A surrogate pair is one character, never split.
        {u"\U0001F600\U0001F600 \U0001F600", kWrap, u"\U0001F600\U0001F600", 0, {u"\U0001F600\U0001F600", u"\U0001F600"}},
        // Paragraphs end at CR, LF and CR LF; a break at the very end opens no line.
        {u"a\r\nb\rc\nd", DT_NOPREFIX, u"", 0, {u"a", u"b", u"c", u"d"}},
        {u"a\n\nb", DT_NOPREFIX, u"", 0, {u"a", u"", u"b"}},
        {u"a\n", DT_NOPREFIX, u"", 0, {u"a"}},
        {u"\r\n", DT_NOPREFIX, u"", 0, {u""}},
        {u"", kWrap, u"", 0, {u""}},
        {u"alpha beta\r\ngamma", kWrap, u"alpha", 0, {u"alpha", u"beta", u"gamma"}},
        // Without DT_WORDBREAK a paragraph is one line, however wide.
        {u"Spreadsheet Calculator", DT_NOPREFIX, u"", 0, {u"Spreadsheet Calculator"}},
        // DT_SINGLELINE: one line, breaks and all.
        {u"a b\nc d", kWrap | DT_SINGLELINE, u"a", 0, {u"a b\nc d"}},
    };
    FontCanvas c(300, 200);
    for (const Case& k : cases) {
        const std::u16string text = k.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const int width = c.Extent(k.widthOf) + k.more;
        EXPECT_EQ(LinesOf(c.dc, text, width, k.format), k.lines);

        // DT_CALCRECT: the lines' height, the widest line's width.
        int widest = 0;
        for (const std::u16string& line : k.lines) widest = std::max(widest, c.Extent(line));
        RECT r{5, 7, 5 + width, 7};
        EXPECT_EQ(DrawTextW(c.dc, text.c_str(), int(text.size()), &r, k.format | DT_CALCRECT),
                  int(k.lines.size()) * c.tm.tmHeight);
        EXPECT_EQ(r.bottom, 7 + int(k.lines.size()) * c.tm.tmHeight);
        EXPECT_EQ(r.right, 5 + widest);
    }
}

TEST(TextLayout, TabsAndPrefixesAreMeasuredAsShown) {
    FontCanvas c(300, 100);
    RECT r{0, 0, 300, 0};
    // A tab runs to the next multiple of eight characters.
    DrawTextW(c.dc, u"ab\tc", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
    EXPECT_EQ(r.right, c.Extent(u"ab      c"));
    r = {0, 0, 300, 0};
    DrawTextW(c.dc, u"ab\tc", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right, c.Extent(u"ab\tc"));
    // A prefix takes no room, "&&" is one '&', and the text breaks as shown.
    r = {0, 0, 300, 0};
    DrawTextW(c.dc, u"&Open && &File", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right, c.Extent(u"Open & File"));
    r = {0, 0, c.Extent(u"Open &"), 0};
    EXPECT_EQ(DrawTextW(c.dc, u"&Open && &File", -1, &r, DT_WORDBREAK | DT_CALCRECT), 2 * c.tm.tmHeight);
    EXPECT_EQ(r.right, c.Extent(u"Open &"));
    // DT_SINGLELINE is one line high whatever the text holds.
    r = {0, 0, 10, 0};
    EXPECT_EQ(DrawTextW(c.dc, u"one two\r\nthree", -1, &r, DT_SINGLELINE | DT_WORDBREAK | DT_CALCRECT), c.tm.tmHeight);
}

// The help viewer draws a block's lines one by one, and only those in sight.
TEST(TextLayout, LinesDrawnOneByOneInkAsTheWholeText) {
    const std::u16string text =
        u"Orbilo puts a start button on the taskbar and opens the menu of your programs, "
        u"folders first.\nSupercalifragilisticexpialidocious words stay whole.";
    const int width = 120;
    FontCanvas whole(160, 200), byLine(160, 200);
    RECT box{4, 3, 4 + width, 200};
    DrawTextW(whole.dc, text.c_str(), int(text.size()), &box, kWrap);

    std::vector<TextLine> lines;
    ASSERT_TRUE(GetTextLines(byLine.dc, text.c_str(), -1, width, kWrap, &lines));
    ASSERT_GE(lines.size(), 5u);
    for (size_t i = 0; i < lines.size(); ++i) {
        RECT at{4, 3 + int(i) * byLine.tm.tmHeight, 4 + width, 200};
        DrawTextW(byLine.dc, text.c_str() + lines[i].start, int(lines[i].length), &at, kWrap | DT_SINGLELINE);
    }
    EXPECT_GT(InkBox(whole, RGB(255, 255, 255)).bottom, 3 + 4 * whole.tm.tmHeight);
    int differ = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 160; ++x) differ += whole.At(x, y) != byLine.At(x, y);
    EXPECT_EQ(differ, 0);
}

TEST(TextLayout, BadArgumentsGiveNoLines) {
    FontCanvas c(10, 10);
    std::vector<TextLine> lines;
    EXPECT_FALSE(GetTextLines(nullptr, u"a", 1, 10, kWrap, &lines));
    EXPECT_FALSE(GetTextLines(c.dc, nullptr, 1, 10, kWrap, &lines));
    EXPECT_FALSE(GetTextLines(c.dc, u"a", 1, 10, kWrap, nullptr));
}
