// The viewer's scroll bar: the thumb's length and place for a scroll
// position, and the position for a thumb dragged to a place.
#include <gtest/gtest.h>

#include "peghelp/scroll_bar.h"

TEST(HelpScrollBar, ThumbShowsTheShareInSightAndScrolledOff) {
    struct Case {
        ScrollBar bar;
        int scroll;
        int top, bottom;
    } cases[] = {
        {{48, 320, 264, 0}, 0, 48, 320},          // nothing to scroll: all the track
        {{48, 320, 264, 264}, 0, 48, 184},        // twice the window: half the track, at the top
        {{48, 320, 264, 264}, 264, 184, 320},     // ... at the bottom when scrolled to the end
        {{48, 320, 264, 264}, 132, 116, 252},     // ... half way
        {{48, 320, 264, 264}, 999, 184, 320},     // held to the end
        {{48, 320, 264, 264}, -5, 48, 184},       // and to the top
        {{48, 320, 264, 20000000}, 0, 48, 60},    // a huge document: the smallest thumb
        {{48, 320, 264, 20000000}, 20000000, 308, 320},
        {{48, 48, 264, 100}, 50, 48, 48},          // no track at all
    };
    for (const Case& c : cases) {
        int top = 0, bottom = 0;
        ThumbOf(c.bar, c.scroll, &top, &bottom);
        EXPECT_EQ(top, c.top) << c.bar.most << " " << c.scroll;
        EXPECT_EQ(bottom, c.bottom) << c.bar.most << " " << c.scroll;
    }
}

TEST(HelpScrollBar, DraggingTheThumbScrollsInProportion) {
    const ScrollBar bar{48, 320, 264, 264};  // thumb 136 long, 136 of room
    EXPECT_EQ(ScrollForThumbAt(bar, 48), 0);
    EXPECT_EQ(ScrollForThumbAt(bar, 10), 0);
    EXPECT_EQ(ScrollForThumbAt(bar, 116), 132);
    EXPECT_EQ(ScrollForThumbAt(bar, 184), 264);
    EXPECT_EQ(ScrollForThumbAt(bar, 400), 264);
    EXPECT_EQ(ScrollForThumbAt(ScrollBar{48, 320, 264, 0}, 100), 0);
    // Where a scroll position puts the thumb, dragging it there gives that position back.
    const ScrollBar huge{48, 320, 264, 20000000};
    for (int scroll : {0, 1234567, 19999999, 20000000}) {
        int top, bottom;
        ThumbOf(huge, scroll, &top, &bottom);
        EXPECT_NEAR(ScrollForThumbAt(huge, top), scroll, 20000000 / 260) << scroll;
    }
}
