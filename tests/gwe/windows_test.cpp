// Windows: creation and its refusals, destruction, finding, relations and geometry.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gwe/screen_tools.h"
#include "gwe/system_classes.h"
#include "gwe/window.h"
#include "window_fixture.h"
#include "x11/driver.h"

TEST_F(WindowTest, ClassNamesIgnoreLetterCase) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"RECORDER";
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
    HWND hwnd = CreateWindowExW(0, u"recorder", u"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    WCHAR name[32];
    EXPECT_EQ(GetClassNameW(hwnd, name, 32), 8);
    EXPECT_EQ(std::u16string(name), u"Recorder");  // as registered
    EXPECT_EQ(CreateWindowExW(0, u"Nothing", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowTest, CreateRefusedByMinusOneLeavesNoWindow) {
    createResult = -1;
    EXPECT_EQ(Make(u"refused"), nullptr);
    ASSERT_FALSE(Log().empty());
    HWND refused = Log().front().hwnd;
    EXPECT_EQ(Log().front().message, UINT(WM_CREATE));
    EXPECT_EQ(Count(refused, WM_DESTROY), 1);
    EXPECT_FALSE(IsWindow(refused));
    EXPECT_EQ(FindWindowW(kRecordingClass, nullptr), nullptr);
}

TEST_F(WindowTest, CreateStructCarriesTheArguments) {
    static CREATESTRUCTW seen;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCTW*>(l);
        return DefWindowProcW(h, m, w, l);
    };
    wc.lpszClassName = u"Peek";
    ASSERT_NE(RegisterClassW(&wc), 0);
    int param = 7;
    ASSERT_NE(CreateWindowExW(WS_EX_TOPMOST, u"Peek", u"t", WS_POPUP, 3, 4, 50, 60, nullptr, nullptr, nullptr, &param),
              nullptr);
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.x, 3);
    EXPECT_EQ(seen.y, 4);
    EXPECT_EQ(seen.cx, 50);
    EXPECT_EQ(seen.cy, 60);
    EXPECT_EQ(seen.dwExStyle, DWORD(WS_EX_TOPMOST));
}

TEST_F(WindowTest, ChildWithoutParentFails) {
    EXPECT_EQ(Make(u"orphan", WS_CHILD | WS_VISIBLE), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TLW_WITH_WSCHILD));
    EXPECT_TRUE(Log().empty());  // no WM_CREATE for a window that never was
}

TEST_F(WindowTest, FindWindowNameRules) {
    HWND empty = Make(u"");
    HWND named = Make(u"Named");
    ASSERT_TRUE(empty && named);
    struct Case {
        LPCWSTR cls;
        LPCWSTR name;
        HWND expected;
    } cases[] = {
        {kRecordingClass, u"", empty},       // an empty name matches only an empty text
        {kRecordingClass, u"Named", named},
        {u"RECORDER", u"named", named},      // letter case does not count
        {nullptr, u"Named", named},
        {kRecordingClass, u"Other", nullptr},
        {u"Missing", nullptr, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(FindWindowW(c.cls, c.name), c.expected);
    // A null name matches any text: one of the two.
    HWND any = FindWindowW(kRecordingClass, nullptr);
    EXPECT_TRUE(any == empty || any == named);
}

TEST_F(WindowTest, FindWindowSkipsChildWindows) {
    HWND top = Make(u"top");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Inner";
    ASSERT_NE(RegisterClassW(&wc), 0);
    ASSERT_NE(CreateWindowExW(0, u"Inner", u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(FindWindowW(u"Inner", nullptr), nullptr);
}

TEST_F(WindowTest, ChildrenInOrderAndClassNameCutToBuffer) {
    HWND bar = Make(u"bar");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"WisBarClassLonger";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND first = Make(u"first", WS_CHILD | WS_VISIBLE, bar);
    HWND second = CreateWindowExW(0, u"WisBarClassLonger", u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, bar, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(first && second);
    // The first child made comes first.
    EXPECT_EQ(GetWindow(bar, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetParent(first), bar);
    WCHAR name[12];
    EXPECT_EQ(GetClassNameW(second, name, 12), 11);
    EXPECT_EQ(std::u16string(name), u"WisBarClass");
}

namespace {

// The children of a window from GW_CHILD down by GW_HWNDNEXT, and the same
// from GW_HWNDLAST up by GW_HWNDPREV, reversed: both must agree.
std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> down, up;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) down.push_back(w);
    HWND last = down.empty() ? nullptr : GetWindow(down.front(), GW_HWNDLAST);
    for (HWND w = last; w; w = GetWindow(w, GW_HWNDPREV)) up.insert(up.begin(), w);
    EXPECT_EQ(down, up);
    if (!down.empty()) {
        EXPECT_EQ(GetWindow(down.back(), GW_HWNDFIRST), down.front());
    }
    return down;
}

}  // namespace

// The children's order is the server's stacking: new ones under the older,
// and moved by SetWindowPos; a destroyed one leaves the others in order.
TEST_F(WindowTest, ChildrenComeInCreationOrderAndFollowTheirRestacking) {
    HWND parent = Make(u"parent", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 200, 200);
    HWND a = Make(u"a", WS_CHILD | WS_VISIBLE, parent, 0, 0, 50, 50);
    HWND b = Make(u"b", WS_CHILD | WS_VISIBLE, parent, 20, 20, 50, 50);
    HWND c = Make(u"c", WS_CHILD | WS_VISIBLE, parent, 40, 40, 50, 50);
    HWND d = Make(u"d", WS_CHILD | WS_VISIBLE, parent, 60, 60, 50, 50);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<HWND>{a, b, c, d}));
    // The first made lies on top: a tap where a and b overlap is a's.
    Drain();
    EXPECT_EQ(WindowFromPoint({30, 30}), a);
    const UINT z = SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, z);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<HWND>{c, a, b, d}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, z);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<HWND>{a, b, d, c}));
    SetWindowPos(a, b, 0, 0, 0, 0, z);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<HWND>{b, a, d, c}));
    SetWindowPos(c, d, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<HWND>{b, a, d, c}));
    DestroyWindow(a);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<HWND>{b, d, c}));
    HWND e = Make(u"e", WS_CHILD, parent);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<HWND>{b, d, c, e}));
    // What the server says is the same.
    const std::vector<XId> bottomFirst = DrvChildren(ToXId(parent));
    std::vector<HWND> server;
    for (auto it = bottomFirst.rbegin(); it != bottomFirst.rend(); ++it) server.push_back(ToHwnd(*it));
    EXPECT_EQ(server, (std::vector<HWND>{b, d, c, e}));
}

TEST_F(WindowTest, OwnerOfAPopup) {
    HWND owner = Make(u"owner");
    HWND popup = Make(u"popup", WS_POPUP, owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));  // owned windows go with their owner
}

TEST_F(WindowTest, DestroyReachesChildrenAndCloseDestroys) {
    HWND top = Make(u"top");
    HWND child = Make(u"child", WS_CHILD | WS_VISIBLE, top);
    SendMessageW(top, WM_CLOSE, 0, 0);  // the default procedure destroys
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(Count(top, WM_DESTROY), 1);
    EXPECT_EQ(Count(child, WM_DESTROY), 1);
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTest, TextAndLongs) {
    HWND hwnd = Make(u"before");
    ASSERT_TRUE(SetWindowTextW(hwnd, u"after"));
    WCHAR text[4];
    EXPECT_EQ(GetWindowTextW(hwnd, text, 4), 3);
    EXPECT_EQ(std::u16string(text), u"aft");
    EXPECT_EQ(FindWindowW(nullptr, u"after"), hwnd);
    SetWindowLongW(hwnd, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE), LONG_PTR(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_WNDPROC), LONG_PTR(reinterpret_cast<intptr_t>(&RecordingProc)));
}

TEST_F(WindowTest, GeometryOfChildrenAndDefaults) {
    HWND top = Make(u"top", WS_POPUP | WS_VISIBLE, nullptr, 10, 30, 100, 80);
    HWND child = Make(u"child", WS_CHILD | WS_VISIBLE, top, 5, 6, 20, 10);
    RECT r;
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 36);
    EXPECT_EQ(r.right, 35);
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 10);
    POINT p = {1, 2};
    ASSERT_TRUE(ClientToScreen(child, &p));
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 38);
    ASSERT_TRUE(ScreenToClient(top, &p));
    EXPECT_EQ(p.x, 6);

    // Parked beyond the screen, as the launcher keeps its hidden windows.
    ASSERT_TRUE(MoveWindow(top, -30, -30, 10, 10, FALSE));
    ASSERT_TRUE(GetWindowRect(top, &r));
    EXPECT_EQ(r.left, -30);
    EXPECT_EQ(r.bottom, -20);

    HWND def = Make(u"default", WS_POPUP, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    ASSERT_TRUE(GetWindowRect(def, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
}

TEST_F(WindowTest, SetWindowPosFlags) {
    HWND hwnd = Make(u"w", WS_POPUP, nullptr, 1, 2, 30, 40);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    ASSERT_TRUE(SetWindowPos(hwnd, HWND_TOPMOST, 50, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW));
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 7, 8, SWP_NOMOVE | SWP_NOZORDER));
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right - r.left, 7);
    EXPECT_EQ(r.bottom - r.top, 8);
}

TEST_F(WindowTest, ShowAndHide) {
    HWND top = Make(u"top", WS_POPUP);
    HWND child = Make(u"child", WS_CHILD | WS_VISIBLE, top);
    EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(top));
}

TEST_F(WindowTest, ForegroundAndFocus) {
    HWND a = Make(u"a");
    HWND b = Make(u"b");
    ASSERT_TRUE(SetForegroundWindow(a));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(Count(a, WM_KILLFOCUS), 1);
    EXPECT_EQ(Count(b, WM_SETFOCUS), 1);
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, TopmostWindowsStayAboveOthers) {
    HWND bar = CreateWindowExW(WS_EX_TOPMOST, kRecordingClass, u"bar", WS_POPUP | WS_VISIBLE, 0, 0, 240, 26, nullptr,
                               nullptr, nullptr, nullptr);
    HWND later = Make(u"later");
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), bar);
    EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), later);
    SetForegroundWindow(later);
    SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), bar);
    // A window made topmost goes over it.
    SetWindowPos(later, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), later);
}

// A tap that brings its window to the front does so with what the server
// was asked as the tap came in, unless a window was restacked in between:
// then the stacking is as it is when the window is raised.
TEST_F(WindowTest, ATappedWindowComesToTheFrontOverWhatWasRestackedMeanwhile) {
    static HWND bar;
    static bool tapped;
    tapped = false;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_LBUTTONDOWN) return DefWindowProcW(hwnd, message, wParam, lParam);
        // The topmost bar goes to the bottom, then the window to the front.
        SetWindowPos(bar, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(hwnd);
        tapped = true;
        return 0;
    };
    wc.lpszClassName = u"TapToFront";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND tappedWindow = CreateWindowExW(0, u"TapToFront", u"", WS_POPUP | WS_VISIBLE, 0, 100, 100, 50, nullptr,
                                        nullptr, nullptr, nullptr);
    ASSERT_TRUE(SetForegroundWindow(tappedWindow));  // and the tap keeps it so
    HWND other = Make(u"other", WS_POPUP | WS_VISIBLE, nullptr, 150, 100, 50, 50);
    bar = CreateWindowExW(WS_EX_TOPMOST, kRecordingClass, u"bar", WS_POPUP | WS_VISIBLE, 0, 0, 240, 26, nullptr,
                          nullptr, nullptr, nullptr);
    Drain();
    ASSERT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), bar);
    ASSERT_EQ(GetWindow(bar, GW_HWNDNEXT), other);
    ASSERT_EQ(GetWindow(other, GW_HWNDNEXT), tappedWindow);
    TapScreen(10, 120, true);
    TapScreen(10, 120, false);
    MSG msg;
    while (!tapped && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    // Under the bar as it was, the window would have gone to the bottom.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), tappedWindow);
    EXPECT_EQ(GetWindow(tappedWindow, GW_HWNDNEXT), other);
}

TEST_F(WindowTest, StrayHandlesNameNoWindow) {
    int local = 0;
    HWND stray[] = {nullptr, reinterpret_cast<HWND>(&local), reinterpret_cast<HWND>(uintptr_t(0x12345)),
                    HWND_BROADCAST};
    for (HWND hwnd : stray) {
        EXPECT_FALSE(IsWindow(hwnd));
        WCHAR text[8] = u"x";
        EXPECT_EQ(GetWindowTextW(hwnd, text, 8), 0);
        EXPECT_EQ(text[0], 0);
        RECT r;
        EXPECT_FALSE(GetWindowRect(hwnd, &r));
        EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
        EXPECT_FALSE(DestroyWindow(hwnd));
    }
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(&local), WM_USER, 0, 0));
}

TEST_F(WindowTest, WindowFromPointFindsTheDeepestShownWindow) {
    HWND top = Make(u"top", WS_POPUP | WS_VISIBLE, nullptr, 10, 10, 100, 100);
    HWND child = Make(u"child", WS_CHILD | WS_VISIBLE, top, 10, 10, 20, 20);
    HWND hidden = Make(u"hidden", WS_CHILD, top, 50, 50, 20, 20);
    EXPECT_EQ(WindowFromPoint({25, 25}), child);
    EXPECT_EQ(WindowFromPoint({65, 65}), top);  // the hidden child is not there
    EXPECT_EQ(WindowFromPoint({200, 200}), nullptr);
    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(WindowFromPoint({65, 65}), hidden);
}

TEST_F(WindowTest, BroadcastReachesEveryTopLevelWindow) {
    HWND a = Make(u"a");
    HWND b = Make(u"b", WS_POPUP);
    HWND child = Make(u"child", WS_CHILD | WS_VISIBLE, a);
    ASSERT_TRUE(PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_APPBUTTONCHANGE, 0));
    Drain();
    EXPECT_EQ(Count(a, WM_SETTINGCHANGE), 1);
    EXPECT_EQ(Count(b, WM_SETTINGCHANGE), 1);  // hidden ones too
    EXPECT_EQ(Count(child, WM_SETTINGCHANGE), 0);
}

namespace {
LRESULT CALLBACK SystemProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }
LRESULT CALLBACK OwnProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }
}  // namespace

TEST_F(WindowTest, SystemClassesComeOnFirstUseUnlessTheProgramHasItsOwn) {
    AddSystemClass({u"PlatformThing", SystemProc, 0, nullptr, 0});
    AddSystemClass({u"Shadowed", SystemProc, 0, nullptr, 0});
    WNDCLASSW own = {};
    own.lpfnWndProc = OwnProc;
    own.lpszClassName = u"shadowed";
    ASSERT_NE(RegisterClassW(&own), 0);

    HWND thing = CreateWindowExW(0, u"PLATFORMTHING", u"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(GetWindowLongW(thing, GWL_WNDPROC), (LONG_PTR)SystemProc);
    WNDCLASSW info;
    ASSERT_TRUE(GetClassInfoW(nullptr, u"Shadowed", &info));
    EXPECT_EQ(info.lpfnWndProc, OwnProc);
    EXPECT_EQ(RegisterClassW(&own), 0);  // still one class per name
}

// The sibling steps against a model of the stacking order (top first):
// topmost windows above the others, a raised window on top of the others,
// owned windows above their owner, a bare X window stepped over.
TEST_F(WindowTest, SiblingStepsFollowTheStackingOrder) {
    enum Op { kMakePlain, kMakeTopmost, kMakeOwned, kToTop, kToBottom, kToTopmost, kDestroy };
    struct Step {
        Op op;
        int window;     // the window made or acted on
        int owner = 0;  // for kMakeOwned
    };
    const Step steps[] = {
        {kMakePlain, 0}, {kMakePlain, 1}, {kMakeTopmost, 2}, {kMakePlain, 3},  {kMakeTopmost, 4},
        {kMakePlain, 5}, {kToTop, 0},     {kToBottom, 5},    {kMakeOwned, 6, 0}, {kToTop, 1},
        {kToTop, 0},     {kToTopmost, 1}, {kDestroy, 3},     {kToTop, 5},      {kMakePlain, 7},
        {kToBottom, 0},  {kDestroy, 4},   {kMakePlain, 8},
    };
    // Not a device window: no step may land on it.
    ASSERT_NE(GetDesktopWindow(), nullptr);
    const uint32_t bare = MakeForeignWindow(0, 0, 5, 5);
    ASSERT_NE(bare, 0u);

    HWND made[9] = {};
    std::vector<HWND> model;  // top first
    std::vector<HWND> topmost;
    std::vector<std::pair<HWND, HWND>> owners;  // owner, owned, in creation order
    auto isTopmost = [&](HWND h) { return std::find(topmost.begin(), topmost.end(), h) != topmost.end(); };
    auto place = [&](HWND h) {
        model.erase(std::remove(model.begin(), model.end(), h), model.end());
        auto at = model.begin();
        if (!isTopmost(h))
            while (at != model.end() && isTopmost(*at)) ++at;
        model.insert(at, h);
    };
    std::function<void(HWND)> raise = [&](HWND h) {
        place(h);
        for (auto& [owner, owned] : owners)
            if (owner == h) raise(owned);
    };
    for (const Step& s : steps) {
        HWND& w = made[s.window];
        switch (s.op) {
        case kMakePlain: w = Make(u"plain"); place(w); break;
        case kMakeOwned:
            w = Make(u"owned", WS_POPUP | WS_VISIBLE, made[s.owner]);
            owners.push_back({made[s.owner], w});
            place(w);
            break;
        case kMakeTopmost:
            w = CreateWindowExW(WS_EX_TOPMOST, kRecordingClass, u"topmost", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20,
                                nullptr, nullptr, nullptr, nullptr);
            topmost.push_back(w);
            place(w);
            break;
        case kToTop: SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); raise(w); break;
        case kToTopmost:
            SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            topmost.push_back(w);
            raise(w);
            break;
        case kToBottom:
            SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            model.erase(std::remove(model.begin(), model.end(), w), model.end());
            model.push_back(w);
            break;
        case kDestroy:
            DestroyWindow(w);
            model.erase(std::remove(model.begin(), model.end(), w), model.end());
            break;
        }
        ASSERT_NE(w, nullptr);
        const int step = int(&s - steps);
        std::vector<HWND> down, up;
        for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h && down.size() <= model.size();
             h = GetWindow(h, GW_HWNDNEXT))
            down.push_back(h);
        EXPECT_EQ(down, model) << "step " << step;
        for (HWND h = GetWindow(model.front(), GW_HWNDLAST); h && up.size() <= model.size();
             h = GetWindow(h, GW_HWNDPREV))
            up.insert(up.begin(), h);
        EXPECT_EQ(up, model) << "step " << step;
        EXPECT_EQ(GetWindow(model.back(), GW_HWNDFIRST), model.front()) << "step " << step;
    }
    DestroyForeignWindow(bare);
}

namespace {

struct PosHeard {
    UINT message;
    WINDOWPOS pos;  // of the two WM_WINDOWPOS messages
    LPARAM lParam;
};

std::vector<PosHeard>& PosLog() {
    static std::vector<PosHeard> log;
    return log;
}

int g_forcedWidth;        // WM_WINDOWPOSCHANGING makes the width this, when set
bool g_ownPosChanged;     // WM_WINDOWPOSCHANGED is handled without DefWindowProc

LRESULT CALLBACK PosProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        PosLog().push_back({message, *pos, 0});
        if (message == WM_WINDOWPOSCHANGING && g_forcedWidth) {
            pos->cx = g_forcedWidth;
            pos->flags &= ~SWP_NOSIZE;
        }
        if (message == WM_WINDOWPOSCHANGED && g_ownPosChanged) return 0;
        break;
    }
    case WM_MOVE:
    case WM_SIZE:
    case WM_SHOWWINDOW: PosLog().push_back({message, {}, lParam}); break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::vector<UINT> Messages() {
    std::vector<UINT> messages;
    for (const PosHeard& h : PosLog()) messages.push_back(h.message);
    return messages;
}

const PosHeard* Heard(UINT message) {
    for (const PosHeard& h : PosLog())
        if (h.message == message) return &h;
    return nullptr;
}

}  // namespace

// Every change of place, size, order or showing goes through
// WM_WINDOWPOSCHANGING (which may change it) and WM_WINDOWPOSCHANGED, which
// DefWindowProc turns into WM_MOVE and WM_SIZE.
TEST_F(WindowTest, PlacingAWindowSendsWindowPosMessages) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PosProc;
    wc.lpszClassName = u"PosWatcher";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND hwnd = CreateWindowExW(0, u"PosWatcher", u"", WS_POPUP, 10, 20, 100, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    g_forcedWidth = 0;
    g_ownPosChanged = false;
    const UINT kChanging = WM_WINDOWPOSCHANGING, kChanged = WM_WINDOWPOSCHANGED;

    PosLog().clear();
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 30, 40, 120, 60, SWP_NOZORDER));
    EXPECT_EQ(Messages(), (std::vector<UINT>{kChanging, kChanged, WM_MOVE, WM_SIZE}));
    const PosHeard* changed = Heard(kChanged);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->pos.hwnd, hwnd);
    EXPECT_EQ(changed->pos.x, 30);
    EXPECT_EQ(changed->pos.cy, 60);
    EXPECT_EQ(changed->pos.flags & (SWP_NOMOVE | SWP_NOSIZE), 0u);
    EXPECT_EQ(Heard(WM_MOVE)->lParam, MAKELPARAM(30, 40));
    EXPECT_EQ(Heard(WM_SIZE)->lParam, MAKELPARAM(120, 60));

    // Only moved: no WM_SIZE. The same place again: nothing changed, nothing told.
    PosLog().clear();
    ASSERT_TRUE(MoveWindow(hwnd, 0, 0, 120, 60, TRUE));
    EXPECT_EQ(Messages(), (std::vector<UINT>{kChanging, kChanged, WM_MOVE}));
    EXPECT_NE(Heard(kChanged)->pos.flags & SWP_NOSIZE, 0u);
    PosLog().clear();
    ASSERT_TRUE(MoveWindow(hwnd, 0, 0, 120, 60, TRUE));
    EXPECT_EQ(Messages(), (std::vector<UINT>{kChanging}));

    // The procedure changes the size asked for.
    PosLog().clear();
    g_forcedWidth = 77;
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 200, 60, SWP_NOZORDER | SWP_NOMOVE));
    g_forcedWidth = 0;
    RECT r;
    GetClientRect(hwnd, &r);
    EXPECT_EQ(r.right, 77);
    EXPECT_EQ(Heard(WM_SIZE)->lParam, MAKELPARAM(77, 60));

    // Shown and hidden through the same two messages, with nothing moved.
    PosLog().clear();
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SHOWWINDOW, kChanging, kChanged}));
    EXPECT_NE(Heard(kChanged)->pos.flags & SWP_SHOWWINDOW, 0u);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    PosLog().clear();
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SHOWWINDOW, kChanging, kChanged}));
    EXPECT_NE(Heard(kChanged)->pos.flags & SWP_HIDEWINDOW, 0u);

    // Without WM_WINDOWPOSCHANGING when asked; a procedure that keeps
    // WM_WINDOWPOSCHANGED from DefWindowProc hears no WM_MOVE.
    PosLog().clear();
    g_ownPosChanged = true;
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 5, 5, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOSENDCHANGING));
    g_ownPosChanged = false;
    EXPECT_EQ(Messages(), (std::vector<UINT>{kChanged}));
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 5);
    DestroyWindow(hwnd);
}
