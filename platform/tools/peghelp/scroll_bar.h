// The viewer's scroll bar: a track down the right edge of the text and a
// thumb whose length is the share of the document in sight and whose place
// is the share scrolled off the top.
#pragma once

struct ScrollBar {
    int top = 0, bottom = 0;  // the track
    int shown = 0;            // pixels of the document in sight
    int most = 0;             // the largest scroll position
};

// The thumb's top and bottom in the track: all of it when nothing scrolls.
void ThumbOf(const ScrollBar& bar, int scroll, int* thumbTop, int* thumbBottom);
// The scroll position that puts the thumb's top at `thumbTop`, held within 0..most.
int ScrollForThumbAt(const ScrollBar& bar, int thumbTop);
