// Pages that act on their own sheet while the sheet is calling them: adding
// and removing pages from WM_INITDIALOG and notifications, closing a modeless
// sheet from a notification, and the keys a page's own control keeps.
#include <string.h>

#include "commctrl/sheet_state.h"
#include "sheet_fixture.h"

namespace {

class SheetReentry : public SheetTest {
protected:
    PageScript general{"General"}, blenk{"Blenk"}, about{"About"};
};

int releasedPages = 0;
UINT CALLBACK CountRelease(HWND, UINT message, LPPROPSHEETPAGEW) {
    if (message == PSPCB_RELEASE) ++releasedPages;
    return 1;
}

TEST_F(SheetReentry, PagesAddedWhileTheStartPageIsMadeLeaveItsWindowInPlace) {
    // Each addition may move the sheet's page records.
    general.onInit = [&](HWND page) {
        for (PageScript* script : {&blenk, &about})
            EXPECT_TRUE(SendMessageW(GetParent(page), PSM_ADDPAGE, 0, LPARAM(MakePage(107, script))));
    };
    std::string current, afterSwitch;
    INT_PTR result = RunSheet({MakePage(106, &general)}, {
        [&] {
            current = CurrentPage();
            SendMessageW(Sheet(), PSM_SETCURSEL, 2, 0);
            afterSwitch = CurrentPage();
            Tap(OkButton());
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(current, "General");
    EXPECT_EQ(afterSwitch, "About");
    EXPECT_NE(Events().find("General:APPLY About:APPLY"), std::string::npos);
}

TEST_F(SheetReentry, NoPageIsRemovedWhilePageCodeRuns) {
    // The start page asks to remove itself while it is being made.
    LRESULT selfRemoved = TRUE;
    general.onInit = [&](HWND page) { selfRemoved = SendMessageW(GetParent(page), PSM_REMOVEPAGE, 0, 0); };
    // The page that takes the removed one's place asks to remove itself
    // from its PSN_SETACTIVE.
    LRESULT nestedRemoved = TRUE;
    blenk.onNotify = [&](HWND page, UINT code) {
        if (code == PSN_SETACTIVE) nestedRemoved = SendMessageW(GetParent(page), PSM_REMOVEPAGE, 1, 0);
    };
    LRESULT removed = FALSE;
    std::string startPage, current;
    size_t pagesLeft = 0;
    INT_PTR result = RunSheet({MakePage(106, &general), MakePage(107, &blenk)}, {
        [&] {
            startPage = CurrentPage();
            removed = SendMessageW(Sheet(), PSM_REMOVEPAGE, 0, 0);
            current = CurrentPage();
            pagesLeft = SheetOf(Sheet())->pages.size();
            Tap(OkButton());
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(selfRemoved);
    EXPECT_EQ(startPage, "General");
    EXPECT_TRUE(removed);
    EXPECT_FALSE(nestedRemoved);
    EXPECT_EQ(current, "Blenk");
    EXPECT_EQ(pagesLeft, 1u);
}

TEST_F(SheetReentry, TheNextPageTakesTheRemovedPagesPlace) {
    std::vector<std::string> seen;
    std::vector<std::u16string> tabs;
    INT_PTR result = RunSheet({MakePage(106, &general), MakePage(107, &blenk), MakePage(104, &about)}, {
        [&] {
            // The current first page goes: the one after it, not before, is current.
            EXPECT_TRUE(SendMessageW(Sheet(), PSM_REMOVEPAGE, 0, 0));
            seen.push_back(CurrentPage());
            // A page before the current one goes: the current page stays.
            SendMessageW(Sheet(), PSM_SETCURSEL, 1, 0);
            seen.push_back(CurrentPage());
            EXPECT_TRUE(SendMessageW(Sheet(), PSM_REMOVEPAGE, 0, 0));
            seen.push_back(CurrentPage());
            for (const SheetPage& p : SheetOf(Sheet())->pages) tabs.push_back(p.tabText);
            Tap(OkButton());
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Blenk", "About", "About"}));
    EXPECT_EQ(tabs.size(), 1u);
    EXPECT_EQ(Events().find("General:APPLY"), std::string::npos);
    EXPECT_EQ(Events().find("Blenk:APPLY"), std::string::npos);
    EXPECT_NE(Events().find("About:APPLY"), std::string::npos);
}

// A page destroys its modeless sheet from a notification: the sheet stops
// asking the other pages, and every page handle is still released.
TEST_F(SheetReentry, AModelessSheetClosedByAPageFromANotification) {
    struct Case {
        UINT closeOn;  // the notification that makes a page destroy the sheet
        UINT message;  // what starts the round
        WPARAM wParam;
        const char* events;  // heard after the round starts
    };
    const Case cases[] = {
        {PSN_APPLY, PSM_PRESSBUTTON, PSBTN_OK, "About:KILLACTIVE General:APPLY"},
        {PSN_RESET, PSM_PRESSBUTTON, PSBTN_CANCEL, "About:QUERYCANCEL General:RESET"},
        {PSN_KILLACTIVE, PSM_SETCURSEL, 0, "About:KILLACTIVE"},
        {PSN_SETACTIVE, PSM_SETCURSEL, 2, "About:KILLACTIVE Blenk:INIT Blenk:SETACTIVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        releasedPages = 0;
        UINT closeOn = 0;
        auto closer = [&](HWND page, UINT code) {
            if (code != closeOn) return;
            closeOn = 0;
            DestroyWindow(GetParent(page));
        };
        general.onNotify = blenk.onNotify = about.onNotify = closer;
        HPROPSHEETPAGE pages[] = {MakePage(106, &general, PSP_USECALLBACK, nullptr, CountRelease),
                                  MakePage(104, &about, PSP_USECALLBACK, nullptr, CountRelease),
                                  MakePage(107, &blenk, PSP_USECALLBACK, nullptr, CountRelease)};
        PROPSHEETHEADERW header = {};
        header.dwSize = PROPSHEETHEADER_DEVICE_SIZE;
        header.dwFlags = PSH_MODELESS;
        header.hwndParent = parent_;
        header.hInstance = GetModuleHandleW(nullptr);
        header.pszCaption = MAKEINTRESOURCEW(122);
        header.nPages = 3;
        header.phpage = pages;
        HWND sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
        ASSERT_TRUE(IsWindow(sheet));
        SendMessageW(sheet, PSM_SETCURSEL, 1, 0);  // General and About are made
        events.clear();
        closeOn = c.closeOn;
        SendMessageW(sheet, c.message, c.wParam, 0);
        EXPECT_FALSE(IsWindow(sheet));
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(releasedPages, 3);
        EXPECT_TRUE(IsWindowEnabled(parent_));
    }
}

// A page of one multiline edit box (id 10) that keeps Enter.
std::vector<uint32_t> EditTemplate() {
    std::vector<uint16_t> words(sizeof(DLGTEMPLATE) / 2, 0);
    DLGTEMPLATE head = {};
    head.style = 0x80C808C0;
    head.cdit = 1;
    head.cx = 135;
    head.cy = 145;
    memcpy(words.data(), &head, sizeof head);
    for (const char16_t* text : {u"", u"", u"Notes"}) {  // menu, class, caption
        for (const char16_t* c = text; *c; ++c) words.push_back(*c);
        words.push_back(0);
    }
    words.push_back(9);
    for (char16_t c : std::u16string(u"System")) words.push_back(c);
    words.push_back(0);
    if (words.size() % 2) words.push_back(0);
    DLGITEMTEMPLATE item = {};
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN;
    item.x = 5;
    item.y = 5;
    item.cx = 120;
    item.cy = 60;
    item.id = 10;
    size_t at = words.size();
    words.resize(at + sizeof item / 2);
    memcpy(words.data() + at, &item, sizeof item);
    for (char16_t c : std::u16string(u"EDIT")) words.push_back(c);
    words.push_back(0);
    words.push_back(0);  // no text
    words.push_back(0);  // no creation data
    std::vector<uint32_t> dwords((words.size() + 1) / 2, 0);
    memcpy(dwords.data(), words.data(), words.size() * 2);
    return dwords;
}

TEST_F(SheetReentry, AMultilineEditKeepsEnter) {
    std::vector<uint32_t> dlg = EditTemplate();
    PageScript notes{"Notes"};
    int focusedId = 0;
    bool openAfterEnter = false;
    WCHAR text[64] = {0};
    INT_PTR result = RunSheet({MakePage(0, &notes, 0, reinterpret_cast<const DLGTEMPLATE*>(dlg.data()))}, {
        [&] {
            focusedId = GetDlgCtrlID(GetFocus());
            events.clear();
            // Posted keys carry no key code to translate: the character is
            // posted as a key press would bring it.
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
            PostMessageW(GetFocus(), WM_CHAR, u'\r', 0);
            PostMessageW(GetFocus(), WM_KEYUP, VK_RETURN, 0);
        },
        [&] {
            openAfterEnter = Sheet() != nullptr;
            GetWindowTextW(GetFocus(), text, 64);
            Tap(OkButton());
        },
    });
    EXPECT_EQ(focusedId, 10);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_NE(std::u16string(text).find_first_of(u"\r\n"), std::u16string::npos) << "the edit box got no new line";
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Events(), "Notes:KILLACTIVE Notes:APPLY");
}

}  // namespace
