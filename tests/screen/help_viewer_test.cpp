// The help viewer as the programs start it: installed into \Windows by
// devctl install, opened on a topic, closed by its close button.
#include <sys/stat.h>

#include <string.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

TEST_F(ScreenTest, InstalledHelpViewerShowsTheTopicAndClosesOnTap) {
    ASSERT_NE(StartShell(), nullptr);
    int code;
    std::string installed = Devctl({"install", std::string(ORBILO_BINARY_DIR) + "/bin"}, &code);
    ASSERT_EQ(code, 0) << installed;
    struct stat st;
    ASSERT_EQ(stat(HostPath("Windows/peghelp.exe").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    WriteHostFile("Windows/kivra.htm",
                  "<html><body><h1><a name=\"Main_Contents\">Contents</a></h1><p>Not shown</p>"
                  "<h2><a name=\"general\">General</a></h2><p>The general page picks the folder.</p></body></html>");

    WCHAR commandLine[] = u"file:kivra.htm#general";
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessW(u"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &info));
    HWND viewer = nullptr;
    ASSERT_TRUE(WaitFor(5000, [&] { return (viewer = FindWindowW(u"PegHelp", u"kivra.htm")) != nullptr; }));
    RECT r;
    ASSERT_TRUE(GetWindowRect(viewer, &r));
    EXPECT_EQ(r.top, 26);  // under the taskbar
    EXPECT_EQ(r.right, 240);

    // Close box at the right end of the title line.
    Devctl({"tap", "229", std::to_string(r.top + 8)}, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), DWORD(WAIT_OBJECT_0));
    DWORD exitCode = 99;
    GetExitCodeProcess(info.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(info.hProcess);
    if (info.hThread) CloseHandle(info.hThread);
    EXPECT_FALSE(IsWindow(viewer));
}

// A topic shorter than the window: taps on the lower half (scroll down)
// leave its text in sight instead of scrolling it away.
TEST_F(ScreenTest, HelpViewerScrollsNoFurtherThanTheText) {
    ASSERT_NE(StartShell(), nullptr);
    int code;
    Devctl({"install", std::string(ORBILO_BINARY_DIR) + "/bin"}, &code);
    ASSERT_EQ(code, 0);
    WriteHostFile("Windows/kivra.htm", "<html><body><h2><a name=\"general\">General</a></h2></body></html>");
    WCHAR commandLine[] = u"file:kivra.htm#general";
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessW(u"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &info));
    ASSERT_TRUE(WaitFor(5000, [&] { return FindWindowW(u"PegHelp", u"kivra.htm") != nullptr; }));
    MakeHostDir("Temp");
    const std::string shot = HostPath("Temp/help.png");
    // The darkest pixel of the first line of text: black text, or white paper.
    auto textShows = [&] {
        Devctl({"screenshot", shot});
        std::string darkest;
        RunProgram({"/usr/bin/convert", shot, "-crop", "200x16+4+50", "+repage", "-format", "%[fx:minima]", "info:"},
                   &darkest);
        return !darkest.empty() && std::stod(darkest) < 0.5;
    };
    ASSERT_TRUE(WaitFor(5000, textShows));
    for (int i = 0; i < 3; ++i) Devctl({"tap", "120", "300"});
    EXPECT_FALSE(WaitFor(2000, [&] { return !textShows(); }));
    Devctl({"tap", "229", "34"});  // the close box
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), DWORD(WAIT_OBJECT_0));
    CloseHandle(info.hProcess);
    if (info.hThread) CloseHandle(info.hThread);
}

namespace {

// A grey screenshot of the device: one byte a pixel, 0 black.
struct GreyShot {
    int width = 0, height = 0;
    std::string bytes;
    bool Ink(int x, int y) const { return static_cast<unsigned char>(bytes[size_t(y) * width + x]) < 128; }
    bool RowHasInk(int y, int left, int right) const {
        for (int x = left; x < right; ++x)
            if (Ink(x, y)) return true;
        return false;
    }
    bool ColumnHasInk(int x, int top, int bottom) const {
        for (int y = top; y < bottom; ++y)
            if (Ink(x, y)) return true;
        return false;
    }
};

// Runs of rows with ink between `top` and `bottom`: the lines of text.
std::vector<std::pair<int, int>> InkLines(const GreyShot& shot, int top, int bottom) {
    std::vector<std::pair<int, int>> lines;
    for (int y = top; y < bottom; ++y) {
        if (!shot.RowHasInk(y, 0, shot.width)) continue;
        if (!lines.empty() && lines.back().second == y) ++lines.back().second;
        else lines.push_back({y, y + 1});
    }
    return lines;
}

// The ink columns of a line: its first and last, and the width of its first word
// (ink up to the first gap of three blank columns).
struct LineInk {
    int first = -1, last = -1, firstWord = 0;
};
LineInk InkOf(const GreyShot& shot, std::pair<int, int> line, int from = 0) {
    LineInk ink;
    int blank = 0;
    for (int x = from; x < shot.width; ++x) {
        bool has = shot.ColumnHasInk(x, line.first, line.second);
        if (has && ink.first < 0) ink.first = x;
        if (has) ink.last = x;
        blank = has ? 0 : blank + 1;
        if (ink.first >= 0 && blank == 3 && ink.firstWord == 0) ink.firstWord = x - 3 - ink.first + 1;
    }
    return ink;
}

}  // namespace

// The shipped help file's form: a title, a heading with the topic's anchor,
// a paragraph broken mid-sentence in the file, a list and a second topic.
TEST_F(ScreenTest, HelpViewerShowsTheDocumentWithItsTitleHeadingsReflowAndBullets) {
    ASSERT_NE(StartShell(), nullptr);
    int code;
    Devctl({"install", std::string(ORBILO_BINARY_DIR) + "/bin"}, &code);
    ASSERT_EQ(code, 0);
    WriteHostFile("Windows/kivra.htm",
                  "<html><head><title>Orbilo Help</title></head><body>\n"
                  "<h1><a name=\"Main_Contents\">Orbilo</a></h1>\n"
                  "<p>Orbilo\nputs a start button on the taskbar and opens the menu of your programs.</p>\n"
                  "<ul>\n<li>Refresh</li>\n<li>Exit</li>\n</ul>\n"
                  "<h2><a name=\"general\">General</a></h2>\n<p>The general page.</p></body></html>");
    MakeHostDir("Temp");
    const std::string png = HostPath("Temp/help.png");
    for (const char* anchor : {"Main_Contents", "general"}) {
        SCOPED_TRACE(anchor);
        std::u16string line = u"file:kivra.htm#";
        line.append(anchor, anchor + strlen(anchor));
        std::vector<WCHAR> commandLine(line.begin(), line.end());
        commandLine.push_back(0);
        PROCESS_INFORMATION info = {};
        ASSERT_TRUE(CreateProcessW(u"peghelp.exe", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   nullptr, &info));
        HWND viewer = nullptr;  // the document's title in the caption
        ASSERT_TRUE(WaitFor(5000, [&] { return (viewer = FindWindowW(u"PegHelp", u"Orbilo Help")) != nullptr; }));
        RECT r;
        ASSERT_TRUE(GetWindowRect(viewer, &r));
        const int textTop = r.top + 22;  // below the viewer's title line
        GreyShot shot;
        std::vector<std::pair<int, int>> lines;
        ASSERT_TRUE(WaitFor(5000, [&] {
            Devctl({"screenshot", png});
            shot.bytes.clear();
            RunProgram({"/usr/bin/convert", png, "-colorspace", "gray", "-depth", "8", "gray:-"}, &shot.bytes);
            shot.width = 240;
            shot.height = 320;
            if (shot.bytes.size() != size_t(240 * 320)) return false;
            lines = InkLines(shot, textTop, r.bottom);
            return lines.size() >= 2;
        }));
        // The topic's heading is the first line, at the top of the text.
        EXPECT_LT(lines[0].first - textTop, 10);
        if (std::string(anchor) != "Main_Contents") {
            PostMessageW(viewer, WM_CLOSE, 0, 0);
        } else {
            ASSERT_GE(lines.size(), 5u);  // heading, paragraph (two lines at most), two items, ...
            LineInk heading = InkOf(shot, lines[0]), paragraph = InkOf(shot, lines[1]);
            // "Orbilo" bold and larger in the heading than in the paragraph.
            EXPECT_GT(heading.firstWord * 10, paragraph.firstWord * 13) << heading.firstWord << " " << paragraph.firstWord;
            // The file's line break after the first word is gone: the line runs on.
            EXPECT_GT(paragraph.last, 150);
            // Each list item: a bullet, a gap, then its text; the items are
            // the lines that start right of the paragraph's.
            size_t item = 2;
            while (item < lines.size() && InkOf(shot, lines[item]).first < paragraph.first + 2) ++item;
            ASSERT_LE(item + 2, lines.size());
            for (size_t i = item; i < item + 2; ++i) {
                LineInk bullet = InkOf(shot, lines[i]);
                EXPECT_LT(bullet.firstWord, 7) << i;  // a dot, not a word
                EXPECT_GE(InkOf(shot, lines[i], bullet.first + bullet.firstWord + 3).first, 0) << i;  // the text
            }
            PostMessageW(viewer, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), DWORD(WAIT_OBJECT_0));
        CloseHandle(info.hProcess);
        if (info.hThread) CloseHandle(info.hThread);
    }
}
