// A clipboard owner of the host desktop that does not answer: a paste waits
// for it once, not once for each form of text it might offer.
#include <time.h>

#include "screen_fixture.h"

namespace {

long long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

}  // namespace

TEST_F(ScreenTest, APasteFromAnOwnerThatDoesNotAnswerWaitsOnce) {
    BackgroundProgram peer;
    ASSERT_TRUE(peer.Start({Bin("screen_peer"), "deaf-clipboard"}));
    ASSERT_TRUE(WaitForReport(WM_USER + 60));
    ASSERT_TRUE(OpenClipboard(home_));
    const long long start = NowMs();
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    const long long waited = NowMs() - start;
    CloseClipboard();
    // The wait is one second; two would be one for each of the two forms.
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, 1800);
}
