// Drawing speed: a full repaint of the 240 x 320 device screen as the
// launcher's menu paints it (background, then 20 rows of a small icon and a
// name), and its parts on their own.
#include <benchmark/benchmark.h>

#include <vector>

#include "device.h"
#include "gdi/surface.h"
#include "gdi/system_image_list.h"

namespace {
const char16_t* const kNames[] = {u"Calculator", u"Calendar", u"Contacts", u"File Explorer", u"Games",
                                  u"Inbox", u"Internet Explorer", u"Media Player", u"Notes", u"Pocket Excel",
                                  u"Pocket Word", u"Settings", u"Tasks", u"Terminal Services Client",
                                  u"Accessories", u"Communication", u"Orbilo", u"Solitaire", u"Voice Recorder",
                                  u"Help"};

struct Screen {
    Screen() : pixels(240 * 320) {
        Surface surface{pixels.data(), 240, 320, 240 * 4};
        dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 240, 320});
        LOGFONTW lf{};
        lf.lfHeight = -12;
        font = CreateFontIndirectW(&lf);
        const char* names[][1] = {{"folder"}, {"text-x-generic"}, {"application-x-executable"}};
        for (int i = 0; i < 20; ++i) icons[i] = SystemImageListIndex(names[i % 3], 1);
    }
    ~Screen() {
        DeleteObject(font);
        DeleteDC(dc);
    }
    // One menu row as the launcher draws it: fill, icon at (3, 1), the name.
    void DrawRow(int i, bool selected) {
        RECT item{0, i * 18, 240, i * 18 + 18};
        SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        HBRUSH brush = CreateSolidBrush(GetBkColor(dc));
        FillRect(dc, &item, brush);
        DeleteObject(brush);
        ImageList_Draw(SystemImageList(), icons[i], dc, item.left + 3, item.top + 1, ILD_TRANSPARENT);
        RECT text{item.left + 16 + 6, item.top + 1, item.right, item.bottom - 1};
        DrawTextW(dc, kNames[i], -1, &text, DT_SINGLELINE | DT_VCENTER);
    }
    std::vector<uint32_t> pixels;
    HDC dc;
    HFONT font;
    int icons[20];
};
}  // namespace

static void BM_FullMenuRepaint(benchmark::State& state) {
    Screen screen;
    HGDIOBJ old = SelectObject(screen.dc, screen.font);
    SetBkMode(screen.dc, TRANSPARENT);
    RECT all{0, 0, 240, 320};
    for (auto _ : state) {
        FillRect(screen.dc, &all, GetSysColorBrush(COLOR_WINDOW));
        for (int i = 0; i < 20; ++i) screen.DrawRow(i, i == 7);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    SelectObject(screen.dc, old);
}
BENCHMARK(BM_FullMenuRepaint)->Unit(benchmark::kMicrosecond);

static void BM_MenuTextOnly(benchmark::State& state) {
    Screen screen;
    HGDIOBJ old = SelectObject(screen.dc, screen.font);
    SetBkMode(screen.dc, TRANSPARENT);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            RECT text{22, i * 18 + 1, 240, i * 18 + 17};
            DrawTextW(screen.dc, kNames[i], -1, &text, DT_SINGLELINE | DT_VCENTER);
        }
    }
    SelectObject(screen.dc, old);
}
BENCHMARK(BM_MenuTextOnly)->Unit(benchmark::kMicrosecond);

static void BM_MenuIconsOnly(benchmark::State& state) {
    Screen screen;
    for (auto _ : state)
        for (int i = 0; i < 20; ++i) ImageList_Draw(SystemImageList(), screen.icons[i], screen.dc, 3, i * 18 + 1, ILD_TRANSPARENT);
}
BENCHMARK(BM_MenuIconsOnly)->Unit(benchmark::kMicrosecond);

static void BM_MeasureMenuItem(benchmark::State& state) {
    Screen screen;
    HGDIOBJ old = SelectObject(screen.dc, screen.font);
    SIZE size;
    for (auto _ : state)
        for (int i = 0; i < 20; ++i) {
            const char16_t* name = kNames[i];
            GetTextExtentExPointW(screen.dc, name, lstrlenW(name), -1, nullptr, nullptr, &size);
            benchmark::DoNotOptimize(size);
        }
    SelectObject(screen.dc, old);
}
BENCHMARK(BM_MeasureMenuItem)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
