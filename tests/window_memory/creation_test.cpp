// Windows when memory runs out: creation that meets a failing allocation at
// any step returns NULL with ERROR_NOT_ENOUGH_MEMORY and leaves no record,
// no X window and no leak behind; a window's surface waits for its first paint.
#include "device.h"
#include "device_fixture.h"
#include "failing_heap.h"
#include "gwe/window.h"
#include "gwe/screen_tools.h"
#include "xvfb.h"

namespace {

const WCHAR kPlainClass[] = u"Plain";

class WindowMemoryTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(xvfb_.Start());
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = kPlainClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
    void TearDown() override {
        StopFailingAllocations();
        DeviceTest::TearDown();
    }
    PrivateXvfb xvfb_;
};

}  // namespace

TEST_F(WindowMemoryTest, CreationRunningOutOfMemoryUndoesItsWork) {
    HWND parent = CreateWindowExW(0, kPlainClass, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    struct Case {
        const char* name;
        DWORD style;
        HWND parent;
    } cases[] = {
        {"top-level", WS_POPUP | WS_VISIBLE, nullptr},
        {"owned", WS_POPUP | WS_VISIBLE, parent},
        {"child", WS_CHILD | WS_VISIBLE, parent},
    };
    // A single big allocation failing, and memory gone for good: in both the
    // undoing must not need what is missing.
    for (long failures : {1L, -1L})
    for (const Case& c : cases) {
        const size_t screenChildren = ServerChildCount(GetDesktopWindow()), parentChildren = ServerChildCount(parent);
        const size_t records = LocalWindows().size();
        bool madeWithoutFailure = false;
        int refused = 0;
        for (long n = 0; n < 5000 && !madeWithoutFailure; ++n) {
            SetLastError(0);
            FailAllocationsAfter(n, failures);
            HWND hwnd = CreateWindowExW(0, kPlainClass, u"a window with a long enough title", c.style, 5, 5, 50,
                                        40, c.parent, nullptr, nullptr, nullptr);
            const bool failed = AllocationFailed();
            StopFailingAllocations();
            if (hwnd) {
                madeWithoutFailure = !failed;
                EXPECT_TRUE(DestroyWindow(hwnd)) << c.name << " after " << n << " with " << failures;
            } else {
                ++refused;
                EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY)) << c.name << " after " << n << " with " << failures;
            }
            ASSERT_EQ(LocalWindows().size(), records) << c.name << " after " << n << " with " << failures;
            ASSERT_EQ(ServerChildCount(GetDesktopWindow()), screenChildren) << c.name << " after " << n << " with " << failures;
            ASSERT_EQ(ServerChildCount(parent), parentChildren) << c.name << " after " << n << " with " << failures;
        }
        EXPECT_TRUE(madeWithoutFailure) << c.name << " with " << failures;
        EXPECT_GT(refused, 0) << c.name << " with " << failures;
    }
    // What is left works as before.
    HWND last = CreateWindowExW(0, kPlainClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr,
                                nullptr);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), last);
}

TEST_F(WindowMemoryTest, SurfaceIsMadeAtTheFirstPaint) {
    // Hidden windows this size would need gigabytes if each held its pixels.
    std::vector<HWND> hidden;
    for (int i = 0; i < 64; ++i) {
        HWND hwnd = CreateWindowExW(0, kPlainClass, u"", WS_POPUP, 0, 0, 2000, 2000, nullptr, nullptr, nullptr,
                                    nullptr);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_TRUE(LocalWindow(hwnd)->pixels.empty());
        hidden.push_back(hwnd);
    }
    HWND shown = CreateWindowExW(0, kPlainClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 30, 20, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(shown, nullptr);
    UpdateWindow(shown);
    EXPECT_EQ(LocalWindow(shown)->pixels.size(), size_t(30 * 20));
    // A move after the paint resizes the surface it has.
    MoveWindow(shown, 0, 0, 40, 10, TRUE);
    EXPECT_EQ(LocalWindow(shown)->pixels.size(), size_t(40 * 10));
    // A hidden window drawn through GetDC gets its surface then.
    HDC dc = GetDC(hidden[0]);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(LocalWindow(hidden[0])->pixels.size(), size_t(2000) * 2000);
    ReleaseDC(hidden[0], dc);
    for (HWND hwnd : hidden) DestroyWindow(hwnd);
}

// The other calls that allocate on the way give their own failure when
// memory runs out, and the window stays usable.
TEST_F(WindowMemoryTest, CallsRunningOutOfMemoryFailAndLeaveTheWindowUsable) {
    HWND hwnd = CreateWindowExW(0, kPlainClass, u"w", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr,
                                nullptr, nullptr);
    HWND child = CreateWindowExW(0, kPlainClass, u"c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwnd, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(hwnd && child);
    UpdateWindow(hwnd);
    struct Call {
        const char* name;
        bool (*run)(HWND hwnd, HWND child);  // true when the call did its work
    } calls[] = {
        {"MoveWindow", [](HWND h, HWND) { return MoveWindow(h, 0, 0, 80, 60, TRUE) != FALSE; }},
        {"SetWindowPos", [](HWND h, HWND) { return SetWindowPos(h, HWND_TOP, 0, 0, 50, 70, 0) != FALSE; }},
        {"GetWindow", [](HWND h, HWND c) { return GetWindow(h, GW_CHILD) == c; }},
        {"FindWindowW", [](HWND h, HWND) { return FindWindowW(kPlainClass, u"w") == h; }},
        {"BeginPaint", [](HWND h, HWND) {
             InvalidateRect(h, nullptr, TRUE);
             PAINTSTRUCT paint;
             const bool drawn = BeginPaint(h, &paint) != nullptr;
             EndPaint(h, &paint);
             return drawn;
         }},
        {"GetDC", [](HWND h, HWND) {
             HDC dc = GetDC(h);
             return dc && ReleaseDC(h, dc) == 1;
         }},
    };
    for (const Call& call : calls) {
        bool done = false;
        for (long n = 0; n < 500 && !done; ++n) {
            SetLastError(0);
            FailAllocationsAfter(n, 1);
            done = call.run(hwnd, child);
            const bool failed = AllocationFailed();
            StopFailingAllocations();
            if (!done) {
                EXPECT_TRUE(failed) << call.name << " after " << n;
                EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY)) << call.name << " after " << n;
            }
            // Whatever failed, the window still paints whole.
            HDC dc = GetDC(hwnd);
            ASSERT_NE(dc, nullptr) << call.name << " after " << n;
            ReleaseDC(hwnd, dc);
        }
        EXPECT_TRUE(done) << call.name;
    }
}
