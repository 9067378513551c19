// The device shell in its own frame (the hardware-button strip under the
// display) and its start-up: the StartUp folder's shortcuts run.
#include <string>

#include "screen_fixture.h"

// A server larger than the device, so that the shell opens a frame of
// 240 x (320 + strip) at its top left.
class FramedShellTest : public ScreenTest {
protected:
    int ScreenHeight() const override { return 400; }
    bool FramedShellFirst() const override { return true; }
};

TEST_F(FramedShellTest, StripButtonUnderTheDisplayPressesTheHardwareButton) {
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);  // the display, not the server
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "hotkey", "0xC2"}));
    Report report;
    ASSERT_TRUE(WaitForReport(WM_USER + 20, &report, 10000));
    ASSERT_EQ(report.wParam, WPARAM(TRUE));
    // The stylus on the second of four buttons, below the 320 rows of the display.
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "mousemove", "90", "338", "click", "1"}), 0);
    ASSERT_TRUE(WaitForReport(WM_USER + 21, &report));
    EXPECT_EQ(report.lParam, MAKELPARAM(MOD_WIN, VK_APP2));
}

TEST_F(ScreenTest, ShellRunsTheStartUpFolder) {
    MakeHostDir("Windows/StartUp");
    ASSERT_EQ(RunProgram({"/bin/cp", Bin("screen_peer"), HostPath("Windows/peer.exe")}), 0);
    const std::string target = "\\Windows\\peer.exe";
    WriteHostFile("Windows/StartUp/peer.lnk", std::to_string(target.size()) + "#" + target);
    ASSERT_TRUE(shell_.Start({Bin("devshell"), "--root"}));
    EXPECT_TRUE(WaitForReport(WM_USER + 30, nullptr, 10000));
}
