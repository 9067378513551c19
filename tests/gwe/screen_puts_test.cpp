// Pixels put to X windows arrive whole and in order, through memory shared
// with the server or, where it shares none, in the requests themselves.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "x11/driver.h"
#include "xvfb.h"

namespace {

struct Area {
    XId window;
    int x, y;  // on the screen
};

bool MapsSharedMemory() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("SYSV") != std::string::npos) return true;
    return false;
}

uint32_t ScreenPixel(const std::vector<uint32_t>& pixels, int width, int x, int y) {
    return pixels[size_t(y) * width + x];
}

// The parameter: whether the server offers shared memory.
class ScreenPutsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::vector<std::string> options;
        if (!GetParam()) options = {"-extension", "MIT-SHM"};
        ASSERT_TRUE(xvfb_.Start(240, 320, options));
        ASSERT_TRUE(DrvOpen());
    }

    Area Make(int x, int y, int width, int height) {
        XId w = DrvCreateWindow(DrvScreenWindow(), x, y, width, height);
        DrvShow(w, true);
        return {w, x, y};
    }

    PrivateXvfb xvfb_;
};

}  // namespace

// Each put leaves no flush or wait behind it, so the later ones are made
// while the server has not yet read the earlier: none may take the room of
// one still unread. The large puts fill most of the room there is, the
// small one comes between them, and the colours change every round.
TEST_P(ScreenPutsTest, PutsMadeBackToBackEachShowTheirOwnPixels) {
    const int width = 200, height = 150;
    Area top = Make(0, 0, width, height);
    Area bottom = Make(0, 160, width, height);
    DrvSync();
    const uint32_t colours[] = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00, 0x00FFFF};
    const int n = int(sizeof colours / sizeof *colours);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const uint32_t a = colours[round % n], b = colours[(round + 1) % n], c = colours[(round + 2) % n];
        std::vector<uint32_t> first(size_t(width) * height, a), second(size_t(width) * height, b);
        std::vector<uint32_t> corner(size_t(10) * 10, c);
        DrvPutPixels(top.window, first.data(), width * 4, 0, 0, width, height);
        DrvPutPixels(top.window, corner.data(), 10 * 4, 0, 0, 10, 10);
        DrvPutPixels(bottom.window, second.data(), width * 4, 0, 0, width, height);
        // A put of a part of a surface takes only that part's rows.
        DrvPutPixels(bottom.window, first.data(), width * 4, 50, 50, 60, 60);
        std::vector<uint32_t> screen;
        int w = 0, h = 0;
        ASSERT_TRUE(DrvGrabScreen(&screen, &w, &h));
        EXPECT_EQ(ScreenPixel(screen, w, top.x + 5, top.y + 5), c);
        EXPECT_EQ(ScreenPixel(screen, w, top.x + 100, top.y + 75), a);
        EXPECT_EQ(ScreenPixel(screen, w, bottom.x + 100, bottom.y + 75), b);
        EXPECT_EQ(ScreenPixel(screen, w, bottom.x + 55, bottom.y + 55), a);
        EXPECT_EQ(ScreenPixel(screen, w, bottom.x + 65, bottom.y + 55), b);
    }
    EXPECT_EQ(MapsSharedMemory(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, ScreenPutsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Shared" : "InTheRequest";
                         });
