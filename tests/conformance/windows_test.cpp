// GetWindow's orders: siblings from the top of the Z order down, moved by
// SetWindowPos, owners and children, and stray handles.
#include <gtest/gtest.h>

#include <vector>

#include "screen_fixture.h"

namespace {

// The siblings of a window's first child, walked down and then up.
std::vector<HWND> Down(HWND parent) {
    std::vector<HWND> order;
    for (HWND h = GetWindow(parent, GW_CHILD); h && order.size() < 16; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
    return order;
}

std::vector<HWND> Up(HWND parent) {
    std::vector<HWND> order;
    HWND first = GetWindow(parent, GW_CHILD);
    for (HWND h = first ? GetWindow(first, GW_HWNDLAST) : nullptr; h && order.size() < 16; h = GetWindow(h, GW_HWNDPREV))
        order.insert(order.begin(), h);
    return order;
}

}  // namespace

TEST_F(ScreenConformance, SiblingsFollowTheZOrderThatSetWindowPosChanges) {
    HWND a = Child(u"STATIC", u"a", 0, 1), b = Child(u"STATIC", u"b", 0, 2), c = Child(u"STATIC", u"c", 0, 3);
    ASSERT_TRUE(a && b && c);
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // a, b, c from the top, whatever order creation gave them.
    ASSERT_TRUE(SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep));
    ASSERT_TRUE(SetWindowPos(b, a, 0, 0, 0, 0, keep));
    ASSERT_TRUE(SetWindowPos(c, b, 0, 0, 0, 0, keep));
    EXPECT_EQ(Down(parent_), (std::vector<HWND>{a, b, c}));
    struct Case {
        HWND window;
        HWND insertAfter;  // what SetWindowPos is given
        std::vector<HWND> order;
    } cases[] = {
        {c, HWND_TOP, {c, a, b}},
        {c, HWND_BOTTOM, {a, b, c}},
        {a, c, {b, c, a}},
        {a, b, {b, a, c}},
        {b, HWND_BOTTOM, {a, c, b}},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(SetWindowPos(k.window, k.insertAfter, 0, 0, 0, 0, keep));
        EXPECT_EQ(Down(parent_), k.order);
        EXPECT_EQ(Up(parent_), k.order);
        EXPECT_EQ(GetWindow(k.order[1], GW_HWNDFIRST), k.order.front());
        EXPECT_EQ(GetWindow(k.order[1], GW_HWNDLAST), k.order.back());
        EXPECT_EQ(GetWindow(k.order.front(), GW_HWNDPREV), nullptr);
        EXPECT_EQ(GetWindow(k.order.back(), GW_HWNDNEXT), nullptr);
    }
}

TEST_F(ScreenConformance, OwnersChildrenAndStrayHandles) {
    HWND child = Child(u"STATIC", u"child", 0, 1);
    HWND owned = TopLevel(u"owned", WS_POPUP, parent_);
    ASSERT_TRUE(child && owned);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent_);
    EXPECT_EQ(GetWindow(child, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(parent_, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(child, GW_CHILD), nullptr);
    EXPECT_EQ(GetParent(child), parent_);

    HWND stray = reinterpret_cast<HWND>(intptr_t(0x7ff0));
    for (UINT relation : {GW_HWNDFIRST, GW_HWNDLAST, GW_HWNDNEXT, GW_HWNDPREV, GW_OWNER, GW_CHILD}) {
        auto [found, error] = Seeded([&] { return GetWindow(stray, relation); });
        EXPECT_EQ(found, nullptr) << relation;
        EXPECT_EQ(error, DWORD(ERROR_INVALID_WINDOW_HANDLE)) << relation;
    }
    DestroyWindow(child);
    auto [found, error] = Seeded([&] { return GetWindow(child, GW_HWNDNEXT); });
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(error, DWORD(ERROR_INVALID_WINDOW_HANDLE));
}
