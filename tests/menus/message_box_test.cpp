// MessageBoxW on a private X server: a window others can read, a modal loop
// that dispatches the program's messages, and the ways it closes.
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"

namespace {

struct SeenBox {
    bool found = false;
    std::u16string caption;
    std::u16string text;
    std::u16string childClass;
    bool ownerEnabled = true;
    RECT rect = {0, 0, 0, 0};
};

std::u16string TextOf(HWND hwnd) {
    WCHAR buffer[512] = {0};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

SeenBox LookAtBox(LPCWSTR caption, HWND owner) {
    SeenBox seen;
    HWND box = FindWindowW(u"Dialog", caption);
    if (!box) return seen;
    seen.found = true;
    seen.caption = TextOf(box);
    HWND child = GetWindow(box, GW_CHILD);
    if (child) {
        seen.text = TextOf(child);
        WCHAR name[32] = {0};
        GetClassNameW(child, name, 32);
        seen.childClass = name;
    }
    seen.ownerEnabled = owner ? IsWindowEnabled(owner) != 0 : true;
    GetWindowRect(box, &seen.rect);
    return seen;
}

}  // namespace

TEST_F(PopupMenuTest, ABoxShowsCaptionAndTextAndEnterGivesOk) {
    SeenBox seen;
    Soon([&] {
        seen = LookAtBox(u"Orbilo", owner_);
        PostKey(owner_, VK_RETURN);
    }, 100);
    EXPECT_EQ(MessageBoxW(owner_, u"Internal ErrorInitialization failed winmain.cpp: 42", u"Orbilo",
                          MB_OK | MB_ICONHAND),
              IDOK);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.caption, u"Orbilo");
    EXPECT_EQ(seen.text, u"Internal ErrorInitialization failed winmain.cpp: 42");
    EXPECT_EQ(lstrcmpiW(seen.childClass.c_str(), u"static"), 0);  // class names ignore letter case
    EXPECT_FALSE(seen.ownerEnabled);  // modal: the owner takes no input meanwhile
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(FindWindowW(u"Dialog", u"Orbilo"), nullptr);
    // The box lies on the screen.
    EXPECT_GE(seen.rect.left, 0);
    EXPECT_GE(seen.rect.top, 0);
    EXPECT_LE(seen.rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(seen.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
}

// A box over a control keeps the control's whole window from input, takes
// the keys meanwhile, and gives the focus back to the control.
TEST_F(PopupMenuTest, ABoxOverAControlDisablesItsWindowAndGivesTheFocusBack) {
    HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 2, 2, 16, 16, owner_, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    bool ownerEnabled = true;
    HWND focusMeanwhile = nullptr;
    Soon([&] {
        ownerEnabled = IsWindowEnabled(owner_) != 0;
        focusMeanwhile = GetFocus();
        PostKey(edit, VK_ESCAPE);
    }, 100);
    EXPECT_EQ(MessageBoxW(edit, u"x", u"Over a control", MB_OKCANCEL), IDCANCEL);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_NE(focusMeanwhile, edit);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(PopupMenuTest, ATapOnOkClosesTheBoxAndATapBesideItDoesNot) {
    bool stillOpenAfterMiss = false;
    Soon([&] {
        HWND box = FindWindowW(u"Dialog", u"Caption");
        ASSERT_NE(box, nullptr);
        RECT client;
        GetClientRect(box, &client);
        LPARAM miss = MAKELPARAM(4, client.bottom - 4);
        PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, miss);
        PostMessageW(box, WM_LBUTTONUP, 0, miss);
        Soon([&, box, client] {
            stillOpenAfterMiss = IsWindow(box) != 0;
            LPARAM ok = MAKELPARAM(client.right / 2, client.bottom - 8 - 11);
            PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, ok);
            PostMessageW(box, WM_LBUTTONUP, 0, ok);
        }, 50);
    }, 100);
    EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_TRUE(stillOpenAfterMiss);
}

// Whatever the text begins with, it is the text shown.
TEST_F(PopupMenuTest, ATextThatBeginsLikeAResourceNumberIsShownAsItIs) {
    const std::u16string text = u"\uFFFF\u0082 odd";
    SeenBox seen;
    Soon([&] {
        seen = LookAtBox(u"Odd", nullptr);
        PostKey(owner_, VK_RETURN);
    }, 100);
    EXPECT_EQ(MessageBoxW(nullptr, text.c_str(), u"Odd", MB_OK), IDOK);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, text);
}

TEST_F(PopupMenuTest, ALongTextWrapsIntoATallerBox) {
    RECT shortBox = {}, longBox = {};
    Soon([&] {
        GetWindowRect(FindWindowW(u"Dialog", u"T"), &shortBox);
        PostKey(owner_, VK_RETURN);
    }, 100);
    MessageBoxW(nullptr, u"Short.", u"T", MB_OK);
    Soon([&] {
        GetWindowRect(FindWindowW(u"Dialog", u"T"), &longBox);
        PostKey(owner_, VK_RETURN);
    }, 100);
    MessageBoxW(nullptr,
                u"WIS Bar Logo should be displayed to raise Orbilo.  Orbilo will use its own Logo instead. "
                u"And a few more words so that the text needs several lines in the box.",
                u"T", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(longBox.right - longBox.left, shortBox.right - shortBox.left);
    EXPECT_GT(longBox.bottom - longBox.top, shortBox.bottom - shortBox.top);
    EXPECT_LE(longBox.right, GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(PopupMenuTest, TheProgramsMessagesAreDispatchedWhileTheBoxIsUp) {
    PostMessageW(owner_, WM_COMMAND, 9, 0);
    Soon([&] { PostKey(owner_, VK_ESCAPE); }, 100);
    EXPECT_EQ(MessageBoxW(owner_, u"x", u"y", MB_OK), IDOK);  // Escape gives OK without Cancel
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], 9u);
}

TEST_F(PopupMenuTest, EscapeOnAnOkCancelBoxGivesCancel) {
    Soon([&] { PostKey(owner_, VK_ESCAPE); }, 100);
    EXPECT_EQ(MessageBoxW(nullptr, u"x", u"y", MB_OKCANCEL), IDCANCEL);
}

TEST_F(PopupMenuTest, QuitClosesTheBoxAndReachesTheOuterLoop) {
    Soon([] { PostQuitMessage(2); }, 50);
    EXPECT_EQ(MessageBoxW(nullptr, u"x", u"q", MB_OK), IDOK);
    EXPECT_EQ(FindWindowW(u"Dialog", u"q"), nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    EXPECT_EQ(msg.wParam, (WPARAM)2);
}
