// Thumb geometry of the viewer's scroll bar, in 64-bit arithmetic: a
// document of a megabyte is millions of pixels tall.
#include "peghelp/scroll_bar.h"

#include <stdint.h>

namespace {
constexpr int kMinThumb = 12;  // still a target for the stylus

int ThumbLength(const ScrollBar& bar) {
    const int track = bar.bottom - bar.top;
    if (track <= 0) return 0;
    if (bar.most <= 0) return track;
    int64_t length = int64_t(track) * bar.shown / (int64_t(bar.shown) + bar.most);
    if (length < kMinThumb) length = kMinThumb;
    return length > track ? track : int(length);
}
}  // namespace

void ThumbOf(const ScrollBar& bar, int scroll, int* thumbTop, int* thumbBottom) {
    const int length = ThumbLength(bar);
    const int room = bar.bottom - bar.top - length;
    int offset = 0;
    if (bar.most > 0 && room > 0) {
        const int held = scroll < 0 ? 0 : (scroll > bar.most ? bar.most : scroll);
        offset = int(int64_t(room) * held / bar.most);
    }
    *thumbTop = bar.top + offset;
    *thumbBottom = *thumbTop + length;
}

int ScrollForThumbAt(const ScrollBar& bar, int thumbTop) {
    const int room = bar.bottom - bar.top - ThumbLength(bar);
    if (bar.most <= 0 || room <= 0) return 0;
    const int offset = thumbTop - bar.top;
    if (offset <= 0) return 0;
    if (offset >= room) return bar.most;
    return int(int64_t(offset) * bar.most / room);
}
