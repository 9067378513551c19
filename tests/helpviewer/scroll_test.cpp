// The real help viewer on Xvfb, scrolled as a person would: Page Down and
// Page Up, End and Home, Down, the mouse wheel, a drag of the scroll bar's
// thumb and a tap on its track. What it shows is read from screenshots: the
// text's pixels and where the thumb lies.
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

constexpr int kTextTop = 26 + 22;  // the taskbar, then the viewer's title line
constexpr int kBarX = 235;         // a column inside the scroll bar

// A grey screenshot of the device: one byte a pixel, 0 black.
struct Shot {
    std::string bytes;
    int At(int x, int y) const { return static_cast<unsigned char>(bytes[size_t(y) * 240 + x]); }
    // The text area, left of the scroll bar.
    std::string Text() const {
        std::string text;
        for (int y = kTextTop; y < 320; ++y) text += bytes.substr(size_t(y) * 240, 225);
        return text;
    }
    bool HasText() const {
        for (char c : Text())
            if (static_cast<unsigned char>(c) < 100) return true;
        return false;
    }
    // The thumb's first and last rows: the scroll bar's darker grey.
    std::pair<int, int> Thumb() const {
        int first = -1, last = -1;
        for (int y = kTextTop; y < 320; ++y)
            if (At(kBarX, y) < 180) {
                if (first < 0) first = y;
                last = y;
            }
        return {first, last};
    }
};

class HelpViewerScrollTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_NE(StartShell(), nullptr);
        int code;
        Devctl({"install", std::string(ORBILO_BINARY_DIR) + "/bin"}, &code);
        ASSERT_EQ(code, 0);
        // Numbered paragraphs, many pages of them, so that every page differs.
        std::string html = "<html><head><title>Long Help</title></head><body><h1><a name=\"top\">Long</a></h1>";
        for (int i = 1; i <= 150; ++i)
            html += "<p>Paragraph " + std::to_string(i) + " tells how the start button opens the menu.</p>";
        WriteHostFile("Windows/long.htm", html + "</body></html>");
        MakeHostDir("Temp");
        WCHAR commandLine[] = u"file:long.htm#top";
        ASSERT_TRUE(CreateProcessW(u"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   nullptr, &info_));
        ASSERT_TRUE(WaitFor(5000, [&] { return (viewer_ = FindWindowW(u"PegHelp", u"Long Help")) != nullptr; }));
        ASSERT_TRUE(WaitFor(5000, [&] { return Take().HasText() && Take().Thumb().first == kTextTop; }));
        first_ = Take();
    }
    void TearDown() override {
        if (viewer_) PostMessageW(viewer_, WM_CLOSE, 0, 0);
        if (info_.hProcess) {
            EXPECT_EQ(WaitForSingleObject(info_.hProcess, 5000), DWORD(WAIT_OBJECT_0));
            CloseHandle(info_.hProcess);
        }
        if (info_.hThread) CloseHandle(info_.hThread);
        ScreenTest::TearDown();
    }
    Shot Take() {
        const std::string png = HostPath("Temp/help.png");
        Devctl({"screenshot", png});
        Shot shot;
        RunProgram({"/usr/bin/convert", png, "-colorspace", "gray", "-depth", "8", "gray:-"}, &shot.bytes);
        if (shot.bytes.size() != size_t(240 * 320)) shot.bytes.assign(240 * 320, '\xff');
        return shot;
    }
    bool Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"/usr/bin/xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv) == 0;
    }
    // Waits until the viewer shows what `wanted` accepts; gives the last screenshot.
    template <typename F>
    Shot Await(F wanted) {
        Shot shot;
        EXPECT_TRUE(WaitFor(5000, [&] { return wanted(shot = Take()); }));
        return shot;
    }

    PROCESS_INFORMATION info_ = {};
    HWND viewer_ = nullptr;
    Shot first_;
};

}  // namespace

TEST_F(HelpViewerScrollTest, KeysPageAndJumpToEitherEnd) {
    const auto top = first_.Thumb();
    ASSERT_GT(top.second, top.first);
    EXPECT_LT(top.second, 300);  // many pages: a short thumb
    ASSERT_TRUE(Xdotool({"mousemove", "120", "200"}));

    ASSERT_TRUE(Xdotool({"key", "Next"}));
    Shot page = Await([&](const Shot& s) { return s.Thumb().first > top.first; });
    EXPECT_NE(page.Text(), first_.Text());
    EXPECT_TRUE(page.HasText());

    ASSERT_TRUE(Xdotool({"key", "Down"}));
    Shot down = Await([&](const Shot& s) { return s.Text() != page.Text(); });
    EXPECT_GE(down.Thumb().first, page.Thumb().first);

    ASSERT_TRUE(Xdotool({"key", "End"}));
    Shot end = Await([](const Shot& s) { return s.Thumb().second == 319; });
    EXPECT_TRUE(end.HasText());

    ASSERT_TRUE(Xdotool({"key", "Prior"}));
    Shot up = Await([&](const Shot& s) { return s.Thumb().second < 319; });
    EXPECT_NE(up.Text(), end.Text());

    ASSERT_TRUE(Xdotool({"key", "Home"}));
    Shot home = Await([&](const Shot& s) { return s.Thumb().first == kTextTop; });
    EXPECT_EQ(home.Text(), first_.Text());
}

TEST_F(HelpViewerScrollTest, TheWheelScrollsBothWays) {
    ASSERT_TRUE(Xdotool({"mousemove", "120", "200", "click", "5"}));
    Shot down = Await([&](const Shot& s) { return s.Text() != first_.Text(); });
    EXPECT_GT(down.Thumb().first, kTextTop);
    ASSERT_TRUE(Xdotool({"click", "5", "click", "5"}));
    Shot further = Await([&](const Shot& s) { return s.Text() != down.Text(); });
    ASSERT_TRUE(Xdotool({"click", "4", "click", "4", "click", "4"}));
    Shot back = Await([&](const Shot& s) { return s.Text() == first_.Text(); });
    EXPECT_EQ(back.Thumb().first, kTextTop);
}

TEST_F(HelpViewerScrollTest, TheThumbDragsAndTheTrackPages) {
    const auto thumb = first_.Thumb();
    const int grip = (thumb.first + thumb.second) / 2;
    // Held and dragged 100 pixels down: the thumb follows the stylus.
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(kBarX), std::to_string(grip), "mousedown", "1"}));
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(kBarX), std::to_string(grip + 50)}));
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(kBarX), std::to_string(grip + 100), "mouseup", "1"}));
    Shot dragged = Await([&](const Shot& s) { return s.Thumb().first >= thumb.first + 95; });
    EXPECT_LE(dragged.Thumb().first, thumb.first + 105);
    EXPECT_NE(dragged.Text(), first_.Text());

    // A tap on the track above the thumb pages back up; the stylus let go,
    // moving it no longer drags.
    const int thumbNow = dragged.Thumb().first;
    Devctl({"tap", std::to_string(kBarX), std::to_string(kTextTop + 5)});
    Shot paged = Await([&](const Shot& s) { return s.Thumb().first < thumbNow; });
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(kBarX), "310"}));
    EXPECT_FALSE(WaitFor(1000, [&] { return Take().Thumb().first != paged.Thumb().first; }));
}
