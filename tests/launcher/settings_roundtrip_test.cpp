// The launcher and its settings program together, both installed on the
// device: Settings... starts the real kivset.exe, and a change confirmed on
// its sheet reaches the running launcher, which follows it at once.
#include <gtest/gtest.h>

#include <string>

#include "launcher_ids.h"
#include "screen_fixture.h"

namespace {

// A window below `parent` (at any depth) with this text, as another program
// finds it.
HWND FindByText(HWND parent, const std::u16string& text, int depth = 0) {
    for (HWND child = GetWindow(parent, GW_CHILD); child && depth < 4; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR buffer[128] = {0};
        GetWindowTextW(child, buffer, 128);
        if (text == buffer) return child;
        if (HWND found = FindByText(child, text, depth + 1)) return found;
    }
    return nullptr;
}

}  // namespace

TEST_F(KivraScreenTest, TurningTheStartButtonOffInTheSettingsParksTheRunningLaunchersButton) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_EQ(RunProgram({std::string(ORBILO_BINARY_DIR) + "/bin/devctl", "--device", DeviceDir(), "install",
                          std::string(ORBILO_BINARY_DIR) + "/bin"}),
              0);
    programs_.push_back(std::make_unique<BackgroundProgram>());
    ASSERT_TRUE(programs_.back()->Start({HostPath("Program Files/Orbilo/kivra.exe"), "/s"}));
    ASSERT_TRUE(WaitFor(5000, [] { return StartButton() != nullptr; }));
    EXPECT_EQ(InTaskbar(StartButton()).left, 0);

    PostMessageW(MainWindow(), WM_COMMAND, IDM_SETTINGS, 0);
    HWND sheet = nullptr;
    ASSERT_TRUE(WaitFor(10000, [&] { return (sheet = FindWindowW(u"Dialog", u"Orbilo settings")) != nullptr; }));
    PostMessageW(sheet, PSM_SETCURSEL, 1, 0);  // the start-button page
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor(5000, [&] {
        box = FindByText(sheet, u"Use start button");
        return box && IsWindowVisible(box) && IsWindowEnabled(box);
    }));
    RECT r = ScreenRect(box);
    Tap(r.left + 6, (r.top + r.bottom) / 2);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);

    ASSERT_TRUE(WaitFor(10000, [&] { return !IsWindow(sheet); }));
    DWORD value = 1;
    EXPECT_EQ(QueryRegDword(HKEY_CURRENT_USER, SettingsKey, u"Start Button", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(WaitFor(5000, [&] { return InTaskbar(StartButton()).left == -30; }));
}
