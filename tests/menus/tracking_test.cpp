// TrackPopupMenuEx on a private X server: the nested loop, the owner's part
// in measuring and drawing, choosing by key and by stylus, cascades, long
// menus, and the ways a tracking ends without a command.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "menus/tracking_state.h"

namespace {

// A popup of owner-drawn items with identifiers 100, 101, ...; item data
// 1000 + index.
HMENU OwnerDrawnMenu(int count) {
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < count; ++i) AppendMenuW(menu, MF_OWNERDRAW, 100 + i, (LPCWSTR)(ULONG_PTR)(1000 + i));
    return menu;
}

RECT WindowRect(HWND hwnd) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return r;
}

// Posts a tap (down and up) at a point of the screen to a popup window.
void PostTap(HWND popup, int screenX, int screenY) {
    RECT r = WindowRect(popup);
    LPARAM at = MAKELPARAM(screenX - r.left, screenY - r.top);
    PostMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(popup, WM_LBUTTONUP, 0, at);
}

}  // namespace

TEST_F(PopupMenuTest, KeysChooseAnItemWhichIsPostedAsCommand) {
    HMENU menu = OwnerDrawnMenu(3);
    PostKey(owner_, VK_DOWN);
    PostKey(owner_, VK_DOWN);
    PostKey(owner_, VK_RETURN);
    EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr));
    EXPECT_TRUE(commands.empty());  // posted, not sent
    Drain();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], 101u);
    EXPECT_EQ(FindWindowW(u"Menu", nullptr), nullptr);  // the popup is gone
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, ReturnCmdGivesTheIdentifierAndPostsNothing) {
    HMENU menu = OwnerDrawnMenu(3);
    PostKey(owner_, VK_UP);  // from nothing selected, up wraps to the last
    PostKey(owner_, VK_RETURN);
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 40, owner_, nullptr), 102);
    Drain();
    EXPECT_TRUE(commands.empty());
    PostKey(owner_, VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 40, owner_, nullptr), 0);
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, OwnerMeasuresOnceAndDrawsWithTheSelectionColoursSet) {
    HMENU menu = OwnerDrawnMenu(2);
    PostKey(owner_, VK_DOWN);
    Soon([&] {
        // By now the first item has been drawn selected.
        PostKey(owner_, VK_ESCAPE);
    }, 200);
    TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr);
    EXPECT_EQ(measured, 2);
    bool sawSelected = false, sawPlain = false;
    for (const DrawnItem& item : drawn) {
        EXPECT_EQ(item.itemData, (ULONG_PTR)(1000 + (item.itemID - 100)));
        if (item.itemState & ODS_SELECTED) {
            sawSelected = true;
            EXPECT_EQ(item.itemID, 100u);
            EXPECT_EQ(item.background, GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_EQ(item.text, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            sawPlain = true;
            EXPECT_EQ(item.background, GetSysColor(COLOR_MENU));
            EXPECT_EQ(item.text, GetSysColor(COLOR_MENUTEXT));
        }
    }
    EXPECT_TRUE(sawSelected);
    EXPECT_TRUE(sawPlain);
    // A second showing asks for no new measurements.
    PostKey(owner_, VK_ESCAPE);
    TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr);
    EXPECT_EQ(measured, 2);
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, ItemSizesComeFromTheOwnerAndThePopupSitsAtThePoint) {
    HMENU menu = OwnerDrawnMenu(3);
    RECT popup = {0, 0, 0, 0};
    Soon([&] {
        popup = WindowRect(PopupWindows().at(0));
        PostKey(owner_, VK_ESCAPE);
    });
    TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr);
    EXPECT_EQ(popup.left, 0);
    EXPECT_EQ(popup.top, 26);
    EXPECT_EQ(popup.right - popup.left, 100 + 2 * kPopupBorder);
    EXPECT_EQ(popup.bottom - popup.top, 3 * 20 + 2 * kPopupBorder);
    DestroyMenu(menu);
}

// An owner that draws to the last column of its item (a name as wide as
// the widest one) keeps that column in sight: the frame's line lies outside
// the item, with a strip of the menu's colour between them on every side.
TEST_F(PopupMenuTest, TheFrameKeepsClearOfTheItems) {
    const COLORREF ink = RGB(0, 160, 0);
    onDraw = [&](const DRAWITEMSTRUCT* item) {
        HBRUSH brush = CreateSolidBrush(ink);
        FillRect(item->hDC, &item->rcItem, brush);
        DeleteObject(brush);
    };
    HMENU menu = OwnerDrawnMenu(2);
    struct Column {
        int x, y;
        COLORREF expected;
        const char* what;
    };
    std::vector<Column> wrong;
    RECT window = {};
    Soon([&] {
        HWND popup = PopupWindows().at(0);
        UpdateWindow(popup);
        window = WindowRect(popup);
        const int width = window.right - window.left, height = window.bottom - window.top;
        const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), clear = GetSysColor(COLOR_MENU);
        HDC dc = GetDC(popup);
        auto check = [&](int x, int y, COLORREF expected, const char* what) {
            if (GetPixel(dc, x, y) != expected) wrong.push_back({x, y, expected, what});
        };
        const int itemsTop = kPopupBorder, itemsBottom = height - kPopupBorder;
        const int itemsLeft = kPopupBorder, itemsRight = width - kPopupBorder;
        for (int y = itemsTop; y < itemsBottom; ++y) {
            check(itemsLeft, y, ink, "the items' first column");
            check(itemsRight - 1, y, ink, "the items' last column");
            check(itemsLeft - 1, y, clear, "the strip left of the items");
            check(itemsRight, y, clear, "the strip right of the items");
            check(0, y, frame, "the frame's left line");
            check(width - 1, y, frame, "the frame's right line");
        }
        for (int x = itemsLeft; x < itemsRight; ++x) {
            check(x, itemsTop - 1, clear, "the strip above the items");
            check(x, itemsBottom, clear, "the strip below the items");
            check(x, 0, frame, "the frame's top line");
            check(x, height - 1, frame, "the frame's bottom line");
        }
        ReleaseDC(popup, dc);
        EndMenu();
    }, 100);
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr);
    // The items keep the size their owner gave them.
    ASSERT_FALSE(drawn.empty());
    for (const DrawnItem& item : drawn) {
        EXPECT_EQ(item.rect.right - item.rect.left, 100);
        EXPECT_EQ(item.rect.bottom - item.rect.top, 20);
        EXPECT_EQ(item.rect.left, kPopupBorder);
    }
    EXPECT_EQ(window.right - window.left, 100 + 2 * kPopupBorder);
    for (size_t i = 0; i < wrong.size() && i < 5; ++i)
        ADD_FAILURE() << wrong[i].what << " at " << wrong[i].x << "," << wrong[i].y << " is not 0x" << std::hex
                      << wrong[i].expected;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels differ";
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, ATapChoosesAndATapOutsideClosesWithoutCommand) {
    HMENU menu = OwnerDrawnMenu(3);
    Soon([&] {
        HWND popup = PopupWindows().at(0);
        RECT r = WindowRect(popup);
        PostTap(popup, r.left + 10, r.top + kPopupBorder + 2 * 20 + 5);  // the third item
    });
    TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr);
    Drain();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], 102u);

    commands.clear();
    Soon([&] {
        HWND popup = PopupWindows().at(0);
        PostTap(popup, 200, 300);
    });
    EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr));
    Drain();
    EXPECT_TRUE(commands.empty());
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, GreyedItemsAndSeparatorsCannotBeChosen) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, u"(Empty)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 7, u"Seven");
    // Down selects the greyed label, Enter does nothing; down again skips
    // the separator.
    PostKey(owner_, VK_DOWN);
    PostKey(owner_, VK_RETURN);
    PostKey(owner_, VK_DOWN);
    PostKey(owner_, VK_RETURN);
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr), 7);
    Soon([&] {
        HWND popup = PopupWindows().at(0);
        RECT r = WindowRect(popup);
        PostTap(popup, r.left + 10, r.top + 4);  // the greyed label
        PostKey(owner_, VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr), 0);
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, SubmenusCascadeBesideTheirItemAndCloseWithLeft) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 21, u"Inner one");
    AppendMenuW(sub, MF_STRING, 22, u"Inner two");
    AppendMenuW(menu, MF_STRING, 11, u"Outer");
    AppendMenuW(menu, MF_STRING | MF_POPUP, (UINT_PTR)sub, u"Folder");
    size_t openLevels = 0, afterLeft = 0;
    RECT outer = {}, inner = {};
    PostKey(owner_, VK_DOWN);
    PostKey(owner_, VK_DOWN);
    PostKey(owner_, VK_RIGHT);
    Soon([&] {
        std::vector<HWND> popups = PopupWindows();
        openLevels = popups.size();
        if (popups.size() == 2) {
            outer = WindowRect(popups[0]);
            inner = WindowRect(popups[1]);
        }
        PostKey(owner_, VK_LEFT);
        Soon([&] {
            afterLeft = PopupWindows().size();
            PostKey(owner_, VK_RIGHT);
            PostKey(owner_, VK_DOWN);
            PostKey(owner_, VK_RETURN);
        });
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr), 22);
    EXPECT_EQ(openLevels, 2u);
    EXPECT_EQ(afterLeft, 1u);
    EXPECT_GE(inner.left, outer.right - 4);  // beside, not over
    EXPECT_GT(inner.top, outer.top);         // at the height of its item
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, HoverOpensASubmenuAndATapInsideItChooses) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 31, u"Deep");
    AppendMenuW(menu, MF_STRING | MF_POPUP, (UINT_PTR)sub, u"Folder");
    Soon([&] {
        HWND popup = PopupWindows().at(0);
        RECT r = WindowRect(popup);
        PostMessageW(popup, WM_MOUSEMOVE, 0, MAKELPARAM(10, kPopupBorder + 4));
        Soon([&] {
            std::vector<HWND> popups = PopupWindows();
            ASSERT_EQ(popups.size(), 2u);
            RECT inner = WindowRect(popups[1]);
            PostTap(popups[0], inner.left + 10, inner.top + kPopupBorder + 4);
        });
        (void)r;
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr), 31);
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, ALongMenuScrollsWithinTheScreenAndEveryItemIsReachable) {
    HMENU menu = OwnerDrawnMenu(100);  // 2,000 pixels of items on a 320-pixel screen
    RECT popup = {};
    int firstShown = -1;
    PostKey(owner_, VK_UP);  // wraps to the last item, which must come into view
    Soon([&] {
        popup = WindowRect(PopupWindows().at(0));
        firstShown = CurrentTracking()->levels[0].first;
        PostKey(owner_, VK_RETURN);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr), 199);
    EXPECT_EQ(popup.top, 26);
    EXPECT_LE(popup.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GT(firstShown, 80);
    // Only the items on screen were drawn: the first page when the popup
    // came up, then the last.
    int firstPage = (GetSystemMetrics(SM_CYSCREEN) - 26) / 20;
    for (const DrawnItem& item : drawn) {
        bool shown = item.itemID < (UINT)(100 + firstPage) || item.itemID >= (UINT)(100 + firstShown);
        EXPECT_TRUE(shown) << item.itemID;
    }
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, TheScrollStripMovesTheItems) {
    HMENU menu = OwnerDrawnMenu(40);
    int before = -1, after = -1;
    Soon([&] {
        HWND popup = PopupWindows().at(0);
        RECT r = WindowRect(popup);
        before = CurrentTracking()->levels[0].first;
        PostTap(popup, r.left + 10, r.bottom - 4);  // the lower strip
        Soon([&] {
            after = CurrentTracking()->levels[0].first;
            PostKey(owner_, VK_ESCAPE);
        });
    });
    TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr);
    EXPECT_EQ(before, 0);
    EXPECT_GE(after, 1);
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, DestroyingTheTrackedMenuInsideTheLoopEndsWithoutCommand) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_OWNERDRAW, 41, (LPCWSTR)(ULONG_PTR)41);
    AppendMenuW(menu, MF_OWNERDRAW | MF_POPUP, (UINT_PTR)sub, (LPCWSTR)(ULONG_PTR)40);
    AppendMenuW(menu, MF_OWNERDRAW, 42, (LPCWSTR)(ULONG_PTR)42);
    PostKey(owner_, VK_DOWN);
    PostKey(owner_, VK_RIGHT);
    Soon([&] {
        // As the launcher does on a show request during tracking; a key that
        // would choose is already waiting.
        DestroyMenu(menu);
        PostKey(owner_, VK_RETURN);
    }, 100);
    EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr));
    Drain();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(FindWindowW(u"Menu", nullptr), nullptr);
    EXPECT_EQ(CurrentTracking(), nullptr);
}

TEST_F(PopupMenuTest, DestroyingOnlyTheOpenSubmenuClosesItsLevel) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 51, u"inner");
    AppendMenuW(menu, MF_STRING | MF_POPUP, (UINT_PTR)sub, u"Folder");
    AppendMenuW(menu, MF_STRING, 52, u"outer");
    size_t levels = 0;
    PostKey(owner_, VK_DOWN);
    PostKey(owner_, VK_RIGHT);
    Soon([&] {
        DestroyMenu(sub);
        Soon([&] {
            levels = PopupWindows().size();
            PostKey(owner_, VK_DOWN);
            PostKey(owner_, VK_RETURN);
        });
    }, 100);
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr), 52);
    EXPECT_EQ(levels, 1u);
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, MessagesOfTheProgramAreDispatchedWhileTracking) {
    HMENU menu = OwnerDrawnMenu(1);
    PostMessageW(owner_, WM_COMMAND, 7, 0);  // any message of the program
    Soon([&] { PostKey(owner_, VK_ESCAPE); }, 50);
    TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr);
    ASSERT_EQ(commands.size(), 1u);  // dispatched inside the loop
    EXPECT_EQ(commands[0], 7u);
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, QuitEndsTheTrackingAndReachesTheOuterLoop) {
    HMENU menu = OwnerDrawnMenu(1);
    Soon([] { PostQuitMessage(4); });
    TrackPopupMenuEx(menu, 0, 0, 26, owner_, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, (WPARAM)4);
    DestroyMenu(menu);
}

TEST_F(PopupMenuTest, EndMenuAndBadArgumentsEndOrRefuse) {
    HMENU menu = OwnerDrawnMenu(1);
    Soon([] { EndMenu(); });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr), 0);
    EXPECT_FALSE(EndMenu());
    HMENU empty = CreatePopupMenu();
    EXPECT_FALSE(TrackPopupMenuEx(empty, 0, 0, 26, owner_, nullptr));
    DestroyMenu(empty);
    EXPECT_FALSE(TrackPopupMenuEx(empty, 0, 0, 26, owner_, nullptr));
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 26, nullptr, nullptr));
    DestroyMenu(menu);
}

// A root of one owner-drawn folder item (100 wide as its owner measures it,
// with the arrow's column beside) at x, and its submenu 104 wide on a
// 240-pixel screen: the submenu opens right of the item, else left of it,
// else against the edge on the side with more room, never from x = 0 over
// the item whatever the room.
TEST_F(PopupMenuTest, ASubmenuOpensWhereItFitsBesideItsItem) {
    struct Case {
        int rootX;
        int subLeft;
    } cases[] = {
        {0, 110},    // right of the item (2..112), over its last two columns
        {120, 20},   // no room right: left of the item (122..232)
        {50, 136},   // no room either side, more right: against the right edge
        {70, 0},     // no room either side, more left: against the left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rootX);
        HMENU sub = OwnerDrawnMenu(2);
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_OWNERDRAW | MF_POPUP, (UINT_PTR)sub, (LPCWSTR)(ULONG_PTR)7);
        RECT outer = {}, inner = {};
        drawn.clear();
        PostKey(owner_, VK_DOWN);
        PostKey(owner_, VK_RIGHT);
        Soon([&] {
            std::vector<HWND> popups = PopupWindows();
            if (popups.size() == 2) {
                outer = WindowRect(popups[0]);
                inner = WindowRect(popups[1]);
            }
            EndMenu();
        }, 100);
        TrackPopupMenuEx(menu, TPM_RETURNCMD, c.rootX, 26, owner_, nullptr);
        EXPECT_EQ(outer.left, c.rootX);
        EXPECT_EQ(outer.right - outer.left, 100 + kSubmenuArrowWidth + 2 * kPopupBorder);
        EXPECT_EQ(inner.left, c.subLeft);
        EXPECT_EQ(inner.right - inner.left, 100 + 2 * kPopupBorder);
        // The owner draws the folder item in what it measured; the arrow
        // has its own column right of that.
        bool sawFolder = false;
        for (const DrawnItem& item : drawn) {
            if (item.itemData != 7) continue;
            sawFolder = true;
            EXPECT_EQ(item.rect.right - item.rect.left, 100);
        }
        EXPECT_TRUE(sawFolder);
        DestroyMenu(menu);
    }
}

TEST_F(PopupMenuTest, AMenuWiderThanTheScreenIsCutToItAndItsTextEndsInAnEllipsis) {
    HMENU menu = CreatePopupMenu();
    std::u16string name(80, u'W');
    AppendMenuW(menu, MF_STRING, 5, name.c_str());
    RECT popup = {};
    int differing = -1, differingFromCut = -1;
    Soon([&] {
        HWND window = PopupWindows().at(0);
        popup = WindowRect(window);
        UpdateWindow(window);
        int width = popup.right - popup.left, height = popup.bottom - popup.top;
        RECT item = {kPopupBorder, kPopupBorder, width - kPopupBorder, height - kPopupBorder};
        RECT text = {item.left + kTextMarginLeft, item.top, item.right - kTextMarginRight, item.bottom};
        // What the item must show: the text cut before the margin with three
        // dots; and what it must not: the text cut mid-letter.
        auto reference = [&](UINT format) {
            HDC screen = GetDC(window);
            HDC dc = CreateCompatibleDC(screen);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
            HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
            FillRect(dc, &item, GetSysColorBrush(COLOR_MENU));
            HGDIOBJ previousFont = SelectObject(dc, MenuSystemFont());
            SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
            SetBkMode(dc, TRANSPARENT);
            RECT box = text;
            DrawTextW(dc, name.c_str(), -1, &box, DT_SINGLELINE | DT_VCENTER | format);
            int count = 0;
            for (int y = item.top; y < item.bottom; ++y) {
                for (int x = item.left; x < item.right; ++x) count += GetPixel(dc, x, y) != GetPixel(screen, x, y);
            }
            SelectObject(dc, previousFont);
            SelectObject(dc, previousBitmap);
            DeleteObject(bitmap);
            DeleteDC(dc);
            ReleaseDC(window, screen);
            return count;
        };
        differing = reference(DT_END_ELLIPSIS);
        differingFromCut = reference(0);
        EndMenu();
    }, 100);
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 26, owner_, nullptr);
    EXPECT_EQ(popup.left, 0);
    EXPECT_EQ(popup.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(differing, 0);
    EXPECT_GT(differingFromCut, 0);
    DestroyMenu(menu);
}
