// The platform's calls when memory runs out part-way: each allocation of a
// run of calls fails in turn, and every call either does its work or gives
// its own failure with ERROR_NOT_ENOUGH_MEMORY; no exception comes out, and
// the run without a failure works whole afterwards.
#include <functional>

#include "device.h"
#include "device_fixture.h"
#include "failing_heap.h"
#include "xvfb.h"

namespace {

const WCHAR kCountingClass[] = u"Counting";
int g_appMessages = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        ++g_appMessages;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The calls of one run, in order. A step that fails must have met a refused
// allocation and say so; the run stops there. What a run finds wrong is
// noted and told after it, when memory is given again.
class Steps {
public:
    bool Ok(const char* call, bool done) {
        if (!done) Failed(call, GetLastError());
        return done;
    }
    bool Status(const char* call, LSTATUS status) {
        if (status != ERROR_SUCCESS) Failed(call, DWORD(status));
        return status == ERROR_SUCCESS;
    }
    // A result that must hold when the calls before it did their work.
    void Expect(const char* what, bool holds) {
        if (!holds && !wrong_) wrong_ = what;
    }
    bool stopped = false;

    void Tell(const char* run, long n) const {
        if (stopped && !refused_) ADD_FAILURE() << failedCall_ << " failed with every allocation given, at " << n;
        if (stopped && error_ != ERROR_NOT_ENOUGH_MEMORY)
            ADD_FAILURE() << failedCall_ << " failed with error " << error_ << " when allocation " << n << " failed";
        if (wrong_) ADD_FAILURE() << run << ": " << wrong_ << ", when allocation " << n << " failed";
    }

private:
    void Failed(const char* call, DWORD error) {
        stopped = true;
        failedCall_ = call;
        error_ = error;
        refused_ = AllocationFailed();
    }
    const char* failedCall_ = nullptr;
    const char* wrong_ = nullptr;
    DWORD error_ = 0;
    bool refused_ = false;
};

// Runs `attempt` with its first C++ allocation failing, then its second, and
// so on, until a run meets no failure: that run must do every step.
// `afterEach` puts back what a run leaves (with memory given again).
void FailEachInTurn(const char* what, const std::function<void(Steps&)>& attempt,
                    const std::function<void()>& afterEach = {}) {
    for (long n = 0; n < 20000; ++n) {
        SetLastError(0);
        Steps steps;
        bool threw = false;
        FailAllocationsAfter(n, 1);
        try {
            attempt(steps);
        } catch (...) {
            threw = true;
        }
        const bool failed = AllocationFailed();
        StopFailingAllocations();
        EXPECT_FALSE(threw) << what << ": an exception came out when allocation " << n << " failed";
        steps.Tell(what, n);
        if (afterEach) afterEach();
        if (!failed) {
            EXPECT_FALSE(steps.stopped) << what;
            EXPECT_GT(n, 0) << what << " allocated nothing: the test no longer tries what it names";
            return;
        }
    }
    ADD_FAILURE() << what << " still met a failed allocation after 20000 runs";
}

class EntryPointMemoryTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(xvfb_.Start());
        WNDCLASSW wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = kCountingClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        ASSERT_NE(RegisterClassW(&wc), 0);
        hwnd_ = CreateWindowExW(0, kCountingClass, u"w", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(hwnd_, nullptr);
        UpdateWindow(hwnd_);
    }
    void TearDown() override {
        StopFailingAllocations();
        if (hwnd_) DestroyWindow(hwnd_);
        UnregisterClassW(kCountingClass, nullptr);
        DeviceTest::TearDown();
    }
    static void Drain() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    PrivateXvfb xvfb_;
    HWND hwnd_ = nullptr;
};

}  // namespace

TEST_F(EntryPointMemoryTest, TheMessagePumpFailsCallByCall) {
    FailEachInTurn("the message pump", [&](Steps& s) {
        g_appMessages = 0;
        MSG msg;
        if (!s.Ok("PostMessageW", PostMessageW(hwnd_, WM_APP, 1, 2))) return;
        if (!s.Ok("PeekMessageW", PeekMessageW(&msg, hwnd_, WM_APP, WM_APP, PM_REMOVE))) return;
        s.Expect("PeekMessageW gave the posted message", msg.message == WM_APP);
        DispatchMessageW(&msg);
        if (!s.Ok("DispatchMessageW", g_appMessages == 1)) return;
        if (!s.Ok("PostMessageW", PostMessageW(hwnd_, WM_APP, 3, 4))) return;
        const BOOL got = GetMessageW(&msg, hwnd_, 0, 0);
        s.Expect("a failed GetMessageW leaves WM_NULL", got != -1 || msg.message == WM_NULL);
        if (!s.Ok("GetMessageW", got == TRUE)) return;
        s.Expect("GetMessageW gave the posted message", msg.message == WM_APP && msg.wParam == 3);
        if (!s.Ok("SendMessageW", SendMessageW(hwnd_, WM_SETTEXT, 0, LPARAM(u"a title long enough to allocate")))) return;
        WCHAR title[64];
        if (!s.Ok("GetWindowTextW", GetWindowTextW(hwnd_, title, 64) > 0)) return;
        s.Expect("the title reads back", lstrcmpW(title, u"a title long enough to allocate") == 0);
        if (!s.Ok("SetTimer", SetTimer(hwnd_, 7, 1000, nullptr) != 0)) return;
        s.Ok("KillTimer", KillTimer(hwnd_, 7));
    }, Drain);
}

// Memory gone for good: creation fails cleanly, and the loop that goes on
// fetching messages gets its failure, not an exception.
TEST_F(EntryPointMemoryTest, TheLoopGoesOnAfterCreationFailedForGood) {
    bool made = false;
    for (long n = 0; n < 5000 && !made; ++n) {
        FailAllocationsAfter(n, -1);
        HWND hwnd = CreateWindowExW(0, kCountingClass, u"another", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr,
                                    nullptr, nullptr, nullptr);
        bool threw = false;
        try {
            MSG msg;
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            PostMessageW(hwnd_, WM_APP, 0, 0);
        } catch (...) {
            threw = true;
        }
        const bool failed = AllocationFailed();
        StopFailingAllocations();
        EXPECT_FALSE(threw) << "the loop met an exception after allocation " << n;
        made = hwnd && !failed;
        if (hwnd) DestroyWindow(hwnd);
        Drain();
    }
    EXPECT_TRUE(made);
    g_appMessages = 0;
    ASSERT_TRUE(PostMessageW(hwnd_, WM_APP, 0, 0));
    Drain();
    EXPECT_EQ(g_appMessages, 1);
}

TEST_F(EntryPointMemoryTest, TheFindCallsFailCallByCall) {
    for (int i = 0; i < 30; ++i) WriteHostFile("Folder/Item " + std::to_string(i) + ".lnk", "22#\\Windows\\peghelp.exe");
    FailEachInTurn("a folder's listing", [&](Steps& s) {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(u"\\Folder\\*.lnk", &data);
        if (!s.Ok("FindFirstFileW", find != INVALID_HANDLE_VALUE)) return;
        int seen = 1;
        for (;;) {
            if (FindNextFileW(find, &data)) {
                ++seen;
                continue;
            }
            if (GetLastError() != ERROR_NO_MORE_FILES) s.Ok("FindNextFileW", false);
            break;
        }
        s.Expect("FindClose closes", FindClose(find));
        if (s.stopped) return;
        s.Expect("all 30 entries listed", seen == 30);
        if (!s.Ok("GetFileAttributesW", GetFileAttributesW(u"\\Folder\\Item 7.lnk") != INVALID_FILE_ATTRIBUTES))
            return;
        WCHAR target[MAX_PATH];
        if (!s.Ok("SHGetShortcutTarget", SHGetShortcutTarget(u"\\Folder\\Item 7.lnk", target, MAX_PATH))) return;
        s.Expect("the target reads", lstrcmpW(target, u"\\Windows\\peghelp.exe") == 0);
    });
}

TEST_F(EntryPointMemoryTest, TheRegistryFailsCallByCall) {
    FailEachInTurn("the registry", [&](Steps& s) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        if (!s.Status("RegCreateKeyExW", RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Ostravin\\Orbilo", 0, nullptr,
                                                         0, 0, nullptr, &key, &disposition)))
            return;
        const WCHAR folder[] = u"\\Windows\\Start Menu\\Programs";
        const DWORD on = 1;
        if (s.Status("RegSetValueExW", RegSetValueExW(key, u"Menu Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                                                      sizeof folder)) &&
            s.Status("RegSetValueExW", RegSetValueExW(key, u"Start Button", 0, REG_DWORD,
                                                      reinterpret_cast<const BYTE*>(&on), sizeof on))) {
            WCHAR back[64];
            DWORD type = 0, size = sizeof back;
            if (s.Status("RegQueryValueExW",
                         RegQueryValueExW(key, u"Menu Folder", nullptr, &type, reinterpret_cast<BYTE*>(back), &size))) {
                s.Expect("the value reads back", type == REG_SZ && lstrcmpW(back, folder) == 0);
                WCHAR name[64];
                DWORD nameChars = 64;
                s.Status("RegEnumValueW", RegEnumValueW(key, 0, name, &nameChars, nullptr, nullptr, nullptr, nullptr));
            }
        }
        s.Expect("RegCloseKey closes", RegCloseKey(key) == ERROR_SUCCESS);
        if (s.stopped) return;
        HKEY software = nullptr;
        if (!s.Status("RegOpenKeyExW", RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Ostravin", 0, 0, &software))) return;
        WCHAR sub[64];
        DWORD subChars = 64;
        s.Status("RegEnumKeyExW", RegEnumKeyExW(software, 0, sub, &subChars, nullptr, nullptr, nullptr, nullptr));
        s.Expect("RegCloseKey closes", RegCloseKey(software) == ERROR_SUCCESS);
    });
}

TEST_F(EntryPointMemoryTest, DrawingFailsCallByCall) {
    const WCHAR text[] = u"Word-wrapped text of a menu item that needs a few lines in a narrow column";
    FailEachInTurn("drawing", [&](Steps& s) {
        HDC screen = GetDC(hwnd_);
        if (!s.Ok("GetDC", screen != nullptr)) return;
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = nullptr;
        HFONT font = nullptr;
        HGDIOBJ oldBitmap = nullptr, oldFont = nullptr;
        LOGFONTW lf = {};
        lf.lfHeight = -13;
        lf.lfWeight = FW_BOLD;
        lstrcpyW(lf.lfFaceName, u"DejaVu Sans");
        RECT r = {0, 0, 60, 0};
        if (s.Ok("CreateCompatibleDC", memory != nullptr) &&
            s.Ok("CreateCompatibleBitmap", (bitmap = CreateCompatibleBitmap(screen, 80, 60)) != nullptr) &&
            s.Ok("SelectObject", (oldBitmap = SelectObject(memory, bitmap)) != nullptr) &&
            s.Ok("CreateFontIndirectW", (font = CreateFontIndirectW(&lf)) != nullptr) &&
            s.Ok("SelectObject", (oldFont = SelectObject(memory, font)) != nullptr) &&
            s.Ok("FillRect", FillRect(memory, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))) != 0) &&
            s.Ok("DrawTextW", DrawTextW(memory, text, -1, &r, DT_WORDBREAK | DT_CALCRECT) > 0) &&
            s.Ok("DrawTextW", DrawTextW(memory, text, -1, &r, DT_WORDBREAK) > 0) &&
            s.Ok("ExtTextOutW", ExtTextOutW(memory, 2, 2, 0, nullptr, text, 20, nullptr)) &&
            s.Ok("BitBlt", BitBlt(screen, 0, 0, 80, 60, memory, 0, 0, SRCCOPY))) {
            s.Expect("the text takes more than one line", r.bottom > 13 * 2);
        }
        if (oldFont) SelectObject(memory, oldFont);
        if (oldBitmap) SelectObject(memory, oldBitmap);
        if (font) DeleteObject(font);
        if (bitmap) DeleteObject(bitmap);
        if (memory) DeleteDC(memory);
        ReleaseDC(hwnd_, screen);
    });
}
