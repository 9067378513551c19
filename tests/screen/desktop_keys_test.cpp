// The device in its frame on a large desktop with no window manager: the
// keys go to the device's focus window while the device has the desktop's
// keyboard, wherever the pointer rests.
#include <string>

#include "screen_fixture.h"

namespace {

class DesktopTest : public ScreenTest {
protected:
    int ScreenWidth() const override { return 1024; }
    int ScreenHeight() const override { return 768; }
    bool FramedShellFirst() const override { return true; }
};

}  // namespace

#ifdef KIVSET_PROGRAM
TEST_F(DesktopTest, EscapeReachesTheSettingsSheetWithThePointerOutsideTheDevice) {
    BackgroundProgram kivset;
    ASSERT_TRUE(kivset.Start({KIVSET_PROGRAM}));
    HWND sheet = nullptr;
    ASSERT_TRUE(WaitFor(10000, [&] { return (sheet = FindWindowW(u"Dialog", u"Orbilo settings")) != nullptr; }));
    ASSERT_TRUE(WaitFor(5000, [&] { return IsWindowVisible(sheet) != FALSE; }));
    // The pointer far from the frame at the desktop's top left.
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "mousemove", "900", "700"}), 0);
    ASSERT_EQ(RunProgram({"/usr/bin/xdotool", "key", "Escape"}), 0);
    EXPECT_EQ(kivset.Wait(5000), 1) << "the sheet was not cancelled";  // 1: the sheet's result
}
#endif
