// The real kivset.exe as a process of its own: one sheet at a time, found by
// the caption in the program's own strings, and the exit code 1 on every path.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "host_clipboard.h"
#include "xvfb.h"

namespace {

class SettingsProgram : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(xvfb_.Start());
        setenv("DEVICE_DIR", DeviceDir().c_str(), 1);  // for the programs started
    }
    // Top-level windows of class "Dialog" with this caption, and the last one found.
    static int CountSheets(LPCWSTR caption, HWND* last = nullptr) {
        int count = 0;
        for (HWND hwnd = GetWindow(GetDesktopWindow(), GW_CHILD); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
            WCHAR cls[32] = {0}, text[64] = {0};
            GetClassNameW(hwnd, cls, 32);
            GetWindowTextW(hwnd, text, 64);
            if (lstrcmpW(cls, u"Dialog") == 0 && lstrcmpW(text, caption) == 0) {
                ++count;
                if (last) *last = hwnd;
            }
        }
        return count;
    }
    static bool WaitForSheets(LPCWSTR caption, int count) {
        return WaitFor(10000, [&] { return CountSheets(caption) == count; });
    }
    // Starts the program (with `argv` after its name) and finds its one sheet.
    static void OpenSettings(BackgroundProgram* program, HWND* sheet, std::vector<std::string> argv = {}) {
        argv.insert(argv.begin(), KIVSET_PROGRAM);
        ASSERT_TRUE(program->Start(argv));
        // The handle comes from the walk that found the one sheet: a later walk
        // can miss it while the program is still stacking its windows.
        *sheet = nullptr;
        ASSERT_TRUE(WaitFor(10000, [&] { return CountSheets(u"Orbilo settings", sheet) == 1; }));
    }
    void InstallSampleLibrary() {
        std::ifstream in(SAMPLE_LIBRARY, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty());
        // Run from the build tree, the program finds libraries in \Windows.
        WriteHostFile("Windows/kivra.dll", bytes.str());
    }

    PrivateXvfb xvfb_;
};

TEST_F(SettingsProgram, ASecondStartRaisesTheOpenSheetAndEndsWithOne) {
    BackgroundProgram first;
    HWND sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSettings(&first, &sheet));

    EXPECT_EQ(RunProgram({KIVSET_PROGRAM}), 1);
    EXPECT_EQ(CountSheets(u"Orbilo settings"), 1);
    EXPECT_EQ(GetForegroundWindow(), sheet);

    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_EQ(first.Wait(10000), 1);
}

// The help viewer opened over the sheet has the foreground; a second start
// brings the sheet above it with the keyboard, so the next key (Escape)
// cancels the sheet and leaves the viewer open.
TEST_F(SettingsProgram, ASecondStartBringsTheSheetAboveTheHelpViewerWithTheKeyboard) {
    BackgroundProgram first, viewer;
    HWND sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSettings(&first, &sheet));
    ASSERT_TRUE(viewer.Start({PEGHELP_PROGRAM, "file:kivra.htm#general"}));
    HWND help = nullptr;
    ASSERT_TRUE(WaitFor(5000, [&] { return (help = FindWindowW(u"PegHelp", nullptr)) != nullptr; }));
    ASSERT_TRUE(WaitFor(5000, [&] { return GetForegroundWindow() == help; }));
    auto above = [](HWND upper, HWND lower) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            if (w == upper) return true;
            if (w == lower) return false;
        }
        return false;
    };
    EXPECT_TRUE(above(help, sheet));

    EXPECT_EQ(RunProgram({KIVSET_PROGRAM}), 1);
    EXPECT_EQ(GetForegroundWindow(), sheet);
    EXPECT_TRUE(above(sheet, help));
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "Escape"}), 0);
    EXPECT_EQ(first.Wait(10000), 1);
    EXPECT_TRUE(IsWindow(help));
    EXPECT_EQ(viewer.Wait(200), -1);  // still running
}

// A window below `parent` of the class (and text, when given), searched
// depth-first through another process's windows.
HWND FindDescendant(HWND parent, const std::u16string& cls, const std::u16string* text = nullptr) {
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        WCHAR name[32] = {0}, caption[64] = {0};
        GetClassNameW(w, name, 32);
        GetWindowTextW(w, caption, 64);
        if (lstrcmpiW(name, cls.c_str()) == 0 && (!text || *text == caption)) return w;
        if (HWND found = FindDescendant(w, cls, text)) return found;
    }
    return nullptr;
}

void TapCentre(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    RunProgram({"/usr/bin/xdotool", "mousemove", std::to_string((r.left + r.right) / 2),
                std::to_string((r.top + r.bottom) / 2), "click", "1"});
}

// A path copied in a host program pastes into the General page's folder
// box with Ctrl+V, and the box's text goes back out with Ctrl+A, Ctrl+C.
TEST_F(SettingsProgram, APathCopiedOnTheHostPastesIntoTheFolderBoxAndBack) {
    BackgroundProgram program;
    HWND sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSettings(&program, &sheet));
    const std::u16string custom = u"Use custom menu at:";
    HWND box = nullptr, check = nullptr;
    ASSERT_TRUE(WaitFor(5000, [&] {
        check = FindDescendant(sheet, u"BUTTON", &custom);
        box = FindDescendant(sheet, u"EDIT");
        return check && box;
    }));
    // A tap lands only on a box that is on the screen: the sheet is shown
    // (and takes the foreground) a moment after its pages are made.
    ASSERT_TRUE(WaitFor(5000, [&] { return GetForegroundWindow() == sheet && IsWindowVisible(check); }));
    TapCentre(check);
    ASSERT_TRUE(WaitFor(5000, [&] { return IsWindowEnabled(box) != FALSE; }));
    TapCentre(box);
    ASSERT_TRUE(HostCopy("\\My Documents\\Projects"));
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "ctrl+a", "ctrl+v"}), 0);
    auto boxText = [&] {
        WCHAR text[64] = {0};
        GetWindowTextW(box, text, 64);
        return std::u16string(text);
    };
    EXPECT_TRUE(WaitFor(5000, [&] { return boxText() == u"\\My Documents\\Projects"; })) << "box: " << boxText().size();
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "End", "BackSpace", "ctrl+a", "ctrl+c"}), 0);
    std::string host;
    EXPECT_TRUE(WaitFor(5000, [&] { return HostPaste(&host) && host == "\\My Documents\\Project"; })) << host;
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_EQ(program.Wait(10000), 1);
}

TEST_F(SettingsProgram, OkEndsWithOneToo) {
    BackgroundProgram program;
    HWND sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSettings(&program, &sheet, {"/ignored"}));
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(program.Wait(10000), 1);
}

TEST_F(SettingsProgram, ASheetCaptionedByAResourceLibraryIsNotFoundSoASecondOneOpens) {
    InstallSampleLibrary();
    BackgroundProgram first, second;
    ASSERT_TRUE(first.Start({KIVSET_PROGRAM}));
    ASSERT_TRUE(WaitForSheets(u"Orbilo-Einstellungen", 1));
    HWND firstSheet = nullptr;
    CountSheets(u"Orbilo-Einstellungen", &firstSheet);
    ASSERT_TRUE(second.Start({KIVSET_PROGRAM}));
    ASSERT_TRUE(WaitForSheets(u"Orbilo-Einstellungen", 2));
    EXPECT_EQ(CountSheets(u"Orbilo settings"), 0);
    // Each sheet is cancelled once by its own handle: a sheet still going
    // away must not take the second sheet's Cancel.
    HWND secondSheet = nullptr;
    for (HWND hwnd = GetWindow(GetDesktopWindow(), GW_CHILD); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        WCHAR text[64] = {0};
        GetWindowTextW(hwnd, text, 64);
        if (hwnd != firstSheet && lstrcmpW(text, u"Orbilo-Einstellungen") == 0) secondSheet = hwnd;
    }
    ASSERT_NE(firstSheet, nullptr);
    ASSERT_NE(secondSheet, nullptr);
    PostMessageW(firstSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    PostMessageW(secondSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_TRUE(WaitForSheets(u"Orbilo-Einstellungen", 0));
    EXPECT_EQ(first.Wait(10000), 1);
    EXPECT_EQ(second.Wait(10000), 1);
}

}  // namespace
