// Drawing objects that several threads use at once: the stock objects and
// system colour brushes every thread's contexts take, and a brush deleted
// while other threads still hold it selected.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <vector>

#include "device.h"
#include "gdi_helpers.h"

namespace {

constexpr int kThreads = 4;

struct SharedUse {
    HBRUSH brush = nullptr;
    std::atomic<int> selected{0};
    std::atomic<bool> deleted{false};
    std::vector<HBRUSH> sysBrushes[kThreads];
    COLORREF drawn[kThreads] = {};
    std::atomic<int> next{0};
};

DWORD UseShared(LPVOID parameter) {
    auto* use = static_cast<SharedUse*>(parameter);
    const int me = use->next++;
    for (int i = 0; i <= COLOR_STATICTEXT; ++i) use->sysBrushes[me].push_back(GetSysColorBrush(i));
    Canvas canvas(4, 4);
    HGDIOBJ old = SelectObject(canvas.dc, use->brush);
    ++use->selected;
    while (!use->deleted) sched_yield();
    // Deleted meanwhile by another thread, but still selected here: usable.
    BitBlt(canvas.dc, 0, 0, 4, 4, nullptr, 0, 0, PATCOPY);
    use->drawn[me] = canvas.At(2, 2);
    SelectObject(canvas.dc, old);
    return 0;
}

TEST(SharedDrawingObjects, EveryThreadGetsTheSameBrushesAndADeletedOneLivesUntilTheLastLetsGo) {
    SharedUse use;
    use.brush = CreateSolidBrush(RGB(10, 20, 30));
    HANDLE threads[kThreads];
    for (HANDLE& thread : threads) {
        thread = CreateThread(nullptr, 0, UseShared, &use, 0, nullptr);
        ASSERT_NE(thread, nullptr);
    }
    while (use.selected < kThreads) sched_yield();
    EXPECT_TRUE(DeleteObject(use.brush));
    EXPECT_EQ(GetObjectType(use.brush), DWORD(OBJ_BRUSH));
    use.deleted = true;
    for (HANDLE thread : threads) {
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), (DWORD)WAIT_OBJECT_0);
        CloseHandle(thread);
    }
    EXPECT_EQ(GetObjectType(use.brush), 0u);  // gone with the last deselection
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(use.drawn[t], RGB(10, 20, 30));
        ASSERT_EQ(use.sysBrushes[t].size(), size_t(COLOR_STATICTEXT + 1));
        for (int i = 0; i <= COLOR_STATICTEXT; ++i) {
            EXPECT_EQ(use.sysBrushes[t][size_t(i)], GetSysColorBrush(i)) << "thread " << t << " colour " << i;
            EXPECT_EQ(GetObjectType(use.sysBrushes[t][size_t(i)]), DWORD(OBJ_BRUSH));
        }
    }
}

}  // namespace
