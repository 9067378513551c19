// The run of a sheet: which page hears what and when, how a page keeps the
// sheet from switching or closing, and what PropertySheetW returns.
#include <stdlib.h>

#include "pixels.h"
#include "sheet_fixture.h"

namespace {

class SheetFlow : public SheetTest {
protected:
    PageScript general{"General"}, blenk{"Blenk"}, about{"About"};
    std::vector<HPROPSHEETPAGE> ThreePages() {
        return {MakePage(106, &general), MakePage(107, &blenk), MakePage(104, &about)};
    }
};

TEST_F(SheetFlow, OnlyTheStartPageIsMadeAndTheSheetIsShownAfterTheCallback) {
    bool found = false, visible = false, parentEnabled = true;
    int childPages = 0;
    INT_PTR result = RunSheet(ThreePages(), {[&] {
        HWND sheet = Sheet();  // by the caption of string 122
        found = sheet != nullptr;
        visible = IsWindowVisible(sheet);
        parentEnabled = IsWindowEnabled(parent_);
        for (HWND c = GetWindow(sheet, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++childPages;
        events.push_back("closing");
        Tap(CloseButton());
    }});
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(found);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(parentEnabled);
    EXPECT_EQ(childPages, 1);
    EXPECT_EQ(Events(),
              "cb:GETVERSION cb:PRECREATE General:INIT General:SETACTIVE cb:INITIALIZED-hidden closing "
              "General:QUERYCANCEL General:RESET");
    EXPECT_TRUE(IsWindowEnabled(parent_));
    EXPECT_EQ(Sheet(), nullptr);
}

TEST_F(SheetFlow, OkAppliesEveryMadePageAndOnlyThose) {
    std::string current;
    INT_PTR result = RunSheet(ThreePages(), {
        [&] { events.push_back("switch"); SendMessageW(Sheet(), PSM_SETCURSEL, 2, 0); },
        [&] { current = CurrentPage(); events.push_back("ok"); Tap(OkButton()); },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(current, "About");
    EXPECT_EQ(Events(),
              "cb:GETVERSION cb:PRECREATE General:INIT General:SETACTIVE cb:INITIALIZED-hidden switch "
              "General:KILLACTIVE About:INIT About:SETACTIVE ok About:KILLACTIVE General:APPLY About:APPLY");
}

TEST_F(SheetFlow, CancelResetsEveryMadePage) {
    INT_PTR result = RunSheet(ThreePages(), {
        [&] { SendMessageW(Sheet(), PSM_SETCURSEL, 1, 0); },
        [&] { events.clear(); PostMessageW(Sheet(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0); },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Events(), "Blenk:QUERYCANCEL General:RESET Blenk:RESET");
}

TEST_F(SheetFlow, TappingAlongTheTabsVisitsThePagesInOrder) {
    std::vector<std::string> visited;
    std::vector<std::function<void()>> steps;
    RECT client = {0, 0, 0, 0};
    steps.push_back([&] { GetClientRect(Sheet(), &client); });
    // Tap every few pixels along the tab row; each tap that changes the page
    // is recorded.
    for (int x = 2; x < 240; x += 6) {
        steps.push_back([&, x] {
            SendMessageW(Sheet(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, client.bottom - 10));
            SendMessageW(Sheet(), WM_LBUTTONUP, 0, MAKELPARAM(x, client.bottom - 10));
            std::string now = CurrentPage();
            if (visited.empty() || visited.back() != now) visited.push_back(now);
        });
    }
    steps.push_back([&] { Tap(OkButton()); });
    EXPECT_EQ(RunSheet(ThreePages(), steps), 1);
    EXPECT_EQ(visited, (std::vector<std::string>{"General", "Blenk", "About"}));
}

// A page that says no keeps the sheet as it is; once it agrees the sheet goes on.
struct RefusalCase {
    const char* name;
    bool aboutRefuses;  // else General
    LRESULT PageScript::*answer;
    LRESULT refusal;
    bool startOnAbout;  // General made, About current
    WPARAM button;      // pressed; 0: a switch to About
    const char* kept;   // the page shown once the sheet said no
};

TEST_F(SheetFlow, APageThatRefusesKeepsTheSheetOpen) {
    const RefusalCase cases[] = {
        {"kill-active refuses a switch", false, &PageScript::killActive, TRUE, false, 0, "General"},
        {"kill-active refuses OK", false, &PageScript::killActive, TRUE, false, PSBTN_OK, "General"},
        {"set-active -1 refuses the page", true, &PageScript::setActive, -1, false, 0, "General"},
        // the page that refused is shown
        {"apply invalid", false, &PageScript::apply, PSNRET_INVALID, true, PSBTN_OK, "General"},
        // the page that was shown stays
        {"apply invalid, no page change", false, &PageScript::apply, PSNRET_INVALID_NOCHANGEPAGE, true, PSBTN_OK,
         "About"},
        {"query-cancel", false, &PageScript::queryCancel, TRUE, false, PSBTN_CANCEL, "General"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        general = PageScript{"General"};
        about = PageScript{"About"};
        PageScript& refusing = c.aboutRefuses ? about : general;
        auto act = [&] {
            if (c.button) {
                PostMessageW(Sheet(), PSM_PRESSBUTTON, c.button, 0);
            } else {
                PostMessageW(Sheet(), PSM_SETCURSEL, 1, 0);
            }
        };
        bool open = false;
        std::string current, after;
        std::vector<std::function<void()>> steps;
        if (c.startOnAbout) steps.push_back([&] { SendMessageW(Sheet(), PSM_SETCURSEL, 1, 0); });
        steps.push_back([&] { refusing.*(c.answer) = c.refusal; act(); });
        steps.push_back([&] {
            open = Sheet() != nullptr;
            current = CurrentPage();
            refusing.*(c.answer) = 0;
            act();
        });
        steps.push_back([&] {
            // A switch leaves the sheet open: OK closes it.
            after = CurrentPage();
            if (Sheet()) PostMessageW(Sheet(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        if (c.button) steps.pop_back();
        events.clear();
        INT_PTR result = RunSheet({MakePage(106, &general), MakePage(104, &about)}, steps);
        EXPECT_TRUE(open);
        EXPECT_EQ(current, c.kept);
        if (!c.button) {
            EXPECT_EQ(after, "About");
        }
        EXPECT_EQ(result, c.button == PSBTN_CANCEL ? 0 : 1);
        EXPECT_EQ(Sheet(), nullptr);
        EXPECT_EQ(Events().find("GAVE-UP"), std::string::npos) << Events();
    }
}

TEST_F(SheetFlow, KeysAreOkCancelAndHelp) {
    struct KeyCase {
        WPARAM key;
        INT_PTR result;
        const char* tail;
    };
    const KeyCase cases[] = {
        {VK_RETURN, 1, "General:KILLACTIVE General:APPLY"},
        {VK_ESCAPE, 0, "General:QUERYCANCEL General:RESET"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        events.clear();
        INT_PTR result = RunSheet({MakePage(106, &general), MakePage(104, &about)}, {
            [&] {
                events.clear();
                // To the focused control, as the keyboard would.
                HWND focus = GetFocus();
                EXPECT_TRUE(focus && IsChild(Sheet(), focus));
                PostMessageW(focus, WM_KEYDOWN, VK_F1, 0);
                PostMessageW(focus, WM_KEYDOWN, c.key, 0);
            },
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Events(), std::string("General:HELP ") + c.tail);
    }
}

// The parent is disabled while the sheet is up: a key that reaches it is the
// sheet's, as the keyboard is.
TEST_F(SheetFlow, AKeyForTheDisabledParentGoesToTheSheet) {
    bool parentEnabled = true;
    INT_PTR result = RunSheet({MakePage(106, &general)}, {
        [&] {
            events.clear();
            parentEnabled = IsWindowEnabled(parent_) != 0;
            PostMessageW(parent_, WM_KEYDOWN, VK_ESCAPE, 0);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(parentEnabled);
    EXPECT_EQ(Events(), "General:QUERYCANCEL General:RESET");
    EXPECT_TRUE(IsWindowEnabled(parent_));
}

TEST_F(SheetFlow, TheHelpButtonAsksTheCurrentPage) {
    RunSheet({MakePage(106, &general), MakePage(104, &about)}, {
        [&] { SendMessageW(Sheet(), PSM_SETCURSEL, 1, 0); events.clear(); },
        [&] {
            POINT help = OkButton();
            help.x -= 13 + 3 + 9;  // the "?" left of "ok"
            Tap(help);
        },
        [&] { PostMessageW(Sheet(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0); },
    });
    EXPECT_EQ(Events(), "About:HELP About:QUERYCANCEL General:RESET About:RESET");
}

TEST_F(SheetFlow, PagesWithoutTemplatesAreLeftOut) {
    PageScript missing{"Missing"};
    std::string second;
    INT_PTR result = RunSheet({MakePage(106, &general), MakePage(999, &missing), MakePage(104, &about)}, {
        [&] { SendMessageW(Sheet(), PSM_SETCURSEL, 1, 0); second = CurrentPage(); },
        [&] { Tap(OkButton()); },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(second, "About");
    EXPECT_EQ(Events().find("Missing"), std::string::npos);
}

TEST_F(SheetFlow, NoPageThatCanBeShownMeansMinusOne) {
    PageScript missing{"Missing"};
    UINT references = 0;
    PROPSHEETPAGEW page = {};
    page.dwSize = PROPSHEETPAGE_DEVICE_SIZE;
    page.dwFlags = PSP_USEREFPARENT;
    page.hInstance = GetModuleHandleW(nullptr);
    page.pszTemplate = MAKEINTRESOURCEW(998);
    page.pfnDlgProc = PageProc;
    page.pcRefParent = &references;
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(references, 1u);
    EXPECT_EQ(RunSheet({MakePage(999, &missing), handle}, {}), -1);
    EXPECT_EQ(references, 0u);  // the sheet destroyed the handles it was given
    EXPECT_FALSE(DestroyPropertySheetPage(handle));
    EXPECT_EQ(RunSheet({}, {}), -1);
    EXPECT_TRUE(IsWindowEnabled(parent_));
}

TEST_F(SheetFlow, AQuitMessageEndsTheSheetAndReachesTheOuterLoop) {
    INT_PTR result = RunSheet({MakePage(106, &general)}, {[&] { PostQuitMessage(7); }});
    EXPECT_EQ(result, 0);
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(msg.wParam, 7u);
            break;
        }
        DispatchMessageW(&msg);
    }
    EXPECT_TRUE(quit);
    EXPECT_TRUE(IsWindowEnabled(parent_));
}

}  // namespace

namespace {

class SheetPages : public SheetTest {
protected:
    PageScript general{"General"}, blenk{"Blenk"}, about{"About"};
};

TEST_F(SheetPages, ASecondOkWhileAPageIsApplyingIsIgnored) {
    general.boxOnApply = true;
    bool boxShown = false;
    INT_PTR result = RunSheet({MakePage(106, &general), MakePage(104, &about)}, {
        [&] { Tap(OkButton()); },
        [&] {
            boxShown = FindWindowW(u"Dialog", u"Box") != nullptr;
            Tap(OkButton());  // the sheet is still there under the box
            PostMessageW(Sheet(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        },
        [&] { PostMessageW(FindWindowW(u"Dialog", u"Box"), WM_COMMAND, IDOK, 0); },
    });
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Events(), "cb:GETVERSION cb:PRECREATE General:INIT General:SETACTIVE cb:INITIALIZED-hidden "
                        "General:KILLACTIVE General:APPLY");
}

TEST_F(SheetPages, PagesCanBeAddedAndRemovedWhileTheSheetIsOpen) {
    std::vector<std::string> seen;
    BOOL added = FALSE, removed = FALSE, refused = TRUE;
    INT_PTR result = RunSheet({MakePage(106, &general), MakePage(104, &about)}, {
        [&] {
            added = BOOL(SendMessageW(Sheet(), PSM_ADDPAGE, 0, LPARAM(MakePage(107, &blenk))));
            SendMessageW(Sheet(), PSM_SETCURSEL, 2, 0);
            seen.push_back(CurrentPage());
            // The current page goes: its neighbour takes its place.
            removed = BOOL(SendMessageW(Sheet(), PSM_REMOVEPAGE, 2, 0));
            seen.push_back(CurrentPage());
            refused = BOOL(SendMessageW(Sheet(), PSM_REMOVEPAGE, 5, 0));
            SendMessageW(Sheet(), PSM_SETCURSEL, 0, 0);
            seen.push_back(CurrentPage());
            Tap(OkButton());
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(added);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(refused);
    EXPECT_EQ(seen, (std::vector<std::string>{"Blenk", "About", "General"}));
    // The removed page was made, then destroyed: it is not asked to apply.
    const std::string events = Events();
    EXPECT_NE(events.find("Blenk:INIT"), std::string::npos);
    EXPECT_EQ(events.find("Blenk:APPLY"), std::string::npos);
    EXPECT_NE(events.find("General:APPLY About:APPLY"), std::string::npos);
}

TEST_F(SheetPages, TheIconOfTheHeaderIsLoadedByIdAndReleased) {
    // PSH_USEICONID: the sheet loads the 16 x 16 image of icon 101 itself.
    PROPSHEETHEADERW header = {};
    header.dwSize = PROPSHEETHEADER_DEVICE_SIZE;
    header.dwFlags = PSH_USEICONID;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszIcon = MAKEINTRESOURCEW(101);
    header.pszCaption = MAKEINTRESOURCEW(122);
    HPROPSHEETPAGE page = MakePage(104, &about);
    header.nPages = 1;
    header.phpage = &page;
    static bool coloured = false;
    static int tries = 0;
    coloured = false;
    tries = 0;
    SetTimer(nullptr, 0, 60, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND sheet = SheetTest::Sheet();
        if (!sheet && !GiveUpLooking(&tries)) return;
        KillTimer(nullptr, id);
        if (!sheet) return;
        // The icon's colours at the title row's left; the caption is black on white.
        coloured = AreaHasColour(sheet, {2, 2, 22, 22});
        PostMessageW(sheet, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(PropertySheetW(&header), 0);
    EXPECT_TRUE(coloured);
}

}  // namespace

namespace {

class SheetKeys : public SheetTest {};

TEST_F(SheetKeys, TabMovesThroughThePageAndEnterOnAPushButtonClicksIt) {
    std::vector<uint32_t> dlg = MemoryTemplate(u"Keys", 2, 135, 145, true);
    PageScript keys{"Keys"};
    std::vector<int> focused;
    bool openAfterEnter = false;
    auto focusId = [&] { focused.push_back(GetDlgCtrlID(GetFocus())); };
    INT_PTR result = RunSheet({MakePage(0, &keys, 0, reinterpret_cast<const DLGTEMPLATE*>(dlg.data()))}, {
        [&] { focusId(); PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0); },
        [&] { focusId(); PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0); },
        [&] {
            focusId();
            events.clear();
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
            PostMessageW(GetFocus(), WM_KEYUP, VK_RETURN, 0);
        },
        [&] {
            openAfterEnter = Sheet() != nullptr;
            SetFocus(GetDlgItem(reinterpret_cast<HWND>(SendMessageW(Sheet(), PSM_GETCURRENTPAGEHWND, 0, 0)), 10));
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);  // on a check box: the sheet's OK
        },
    });
    EXPECT_EQ(focused, (std::vector<int>{10, 11, 19}));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Events(), "Keys:CLICK19 Keys:KILLACTIVE Keys:APPLY");
}

}  // namespace
