// Word-wrapped text: DrawTextW with DT_WORDBREAK over one long paragraph, as
// the help viewer lays out a block (measured with DT_CALCRECT, then drawn).
// The time should grow with the text, not with its square.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "device.h"
#include "gdi/surface.h"

namespace {
// Words of 1 to 12 letters, a blank after each, `units` long.
std::u16string Paragraph(size_t units) {
    static const char16_t* const kWords[] = {u"a",     u"of",     u"the",     u"menu",     u"start",     u"button",
                                             u"folder", u"program", u"settings", u"shortcuts", u"taskbar's", u"handheld's"};
    std::u16string text;
    unsigned seed = 7;
    while (text.size() < units) {
        seed = seed * 1103515245u + 12345u;
        text += kWords[(seed >> 16) % 12];
        text += u' ';
    }
    text.resize(units);
    return text;
}

struct Page {
    Page() : pixels(240 * 320) {
        Surface surface{pixels.data(), 240, 320, 240 * 4};
        dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 240, 320});
        LOGFONTW lf{};
        lf.lfHeight = -11;
        font = CreateFontIndirectW(&lf);
        old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ~Page() {
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
    std::vector<uint32_t> pixels;
    HDC dc;
    HFONT font;
    HGDIOBJ old;
};

constexpr UINT kFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
}  // namespace

static void BM_WordBreakCalcRect(benchmark::State& state) {
    Page page;
    const std::u16string text = Paragraph(size_t(state.range(0)));
    for (auto _ : state) {
        RECT r{4, 0, 236, 0};
        benchmark::DoNotOptimize(DrawTextW(page.dc, text.c_str(), int(text.size()), &r, kFormat | DT_CALCRECT));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_WordBreakCalcRect)->Arg(16 << 10)->Arg(64 << 10)->Arg(128 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Measured, then drawn into the page (most lines fall below it).
static void BM_WordBreakMeasureAndDraw(benchmark::State& state) {
    Page page;
    const std::u16string text = Paragraph(size_t(state.range(0)));
    for (auto _ : state) {
        RECT r{4, 0, 236, 0};
        DrawTextW(page.dc, text.c_str(), int(text.size()), &r, kFormat | DT_CALCRECT);
        RECT at{4, 0, 236, r.bottom};
        benchmark::DoNotOptimize(DrawTextW(page.dc, text.c_str(), int(text.size()), &at, kFormat));
    }
}
BENCHMARK(BM_WordBreakMeasureAndDraw)->Arg(16 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
