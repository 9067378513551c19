// Static controls: text, icons and taps.
#include "control_fixture.h"

TEST_F(ControlTest, StaticShowsItsTextAndNotifiesOnlyWithSsNotify) {
    HWND label = MakeControl(u"STATIC", u"Label", SS_LEFT, 30, 10, 10, 100, 20);
    HWND link = MakeControl(u"static", u"Link", SS_NOTIFY, 31, 10, 40, 100, 20);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(link, nullptr);
    Tap(label, 5, 5);
    Tap(link, 5, 5);
    EXPECT_EQ(CountOf(30, STN_CLICKED), 0);
    EXPECT_EQ(CountOf(31, STN_CLICKED), 1);
    EXPECT_EQ(TextOf(label), u"Label");
    EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}
