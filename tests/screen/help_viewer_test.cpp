// The help viewer as the programs start it: installed into \Windows by
// devctl install, opened on a topic, closed by its close button.
#include <sys/stat.h>

#include <string>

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
