// The records a program hands the sheet: sizes that are accepted, page
// callbacks and reference counts, the page's own copy of its record, titles.
#include <string.h>

#include "commctrl/sheet_state.h"
#include "sheet_fixture.h"

namespace {

// Exercises the property sheet calls from the caller's side. The plain tests hand records straight
// to the creating calls. The tests on this fixture open a sheet, and code run while it is up
// inspects it and presses a button to end it. What that code sees goes into locals, statics and
// the event list, which are compared once the sheet has returned. Scripts are reached through a
// record's lParam, so they have to outlive the sheet.
class SheetRecords : public SheetTest {};

// Shared by every page that uses PageCallback, so a test clears it before making its pages.
std::vector<std::string> pageCallbacks;
// Logs one entry per call under the name of the script in lParam, so a page using this callback
// must carry a PageScript there. Any message other than PSPCB_CREATE is logged as a release.
UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEW* page) {
    auto* script = reinterpret_cast<PageScript*>(page->lParam);
    pageCallbacks.push_back(std::string(script->name) + (message == PSPCB_CREATE ? ":CREATE" : ":RELEASE"));
    // A page named "Refused" may not be made.
    return strcmp(script->name, "Refused") != 0;
}

TEST(CommonControls, InitChecksItsRecord) {
    struct Case {
        DWORD size;
        DWORD classes;
        BOOL result;
    };
    // The record is two DWORDs, hence 8. An empty class mask is accepted, while a wrong size or a
    // class bit the library does not know fails the call.
    const Case cases[] = {
        {8, ICC_TAB_CLASSES, TRUE},
        {8, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS, TRUE},
        {8, 0, TRUE},
        {12, ICC_TAB_CLASSES, FALSE},
        {0, ICC_TAB_CLASSES, FALSE},
        {8, 0x80000000, FALSE},
    };
    for (const Case& c : cases) {
        INITCOMMONCONTROLSEX init = {c.size, c.classes};
        EXPECT_EQ(InitCommonControlsEx(&init), c.result) << c.size << " " << c.classes;
    }
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

// Each size is tried with a valid template, so the size alone can cause the refusal. A null record
// and a record of the right size without a template are refused as well.
TEST(PageRecords, SizesOtherThanTheDevicesOrThisRecordsAreRefused) {
    const DWORD sizes[] = {0, 39, 41, sizeof(PROPSHEETPAGEW) - 1, 0x20000};
    for (DWORD size : sizes) {
        PROPSHEETPAGEW page = {};
        page.dwSize = size;
        page.pszTemplate = MAKEINTRESOURCEW(106);
        EXPECT_EQ(CreatePropertySheetPageW(&page), nullptr) << size;
    }
    EXPECT_EQ(CreatePropertySheetPageW(nullptr), nullptr);
    PROPSHEETPAGEW noTemplate = {};
    noTemplate.dwSize = sizeof noTemplate;
    EXPECT_EQ(CreatePropertySheetPageW(&noTemplate), nullptr);
    for (DWORD size : {DWORD(PROPSHEETPAGE_DEVICE_SIZE), DWORD(sizeof(PROPSHEETPAGEW))}) {
        PROPSHEETPAGEW page = {};
        page.dwSize = size;
        page.pszTemplate = MAKEINTRESOURCEW(106);
        HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page);
        EXPECT_NE(handle, nullptr) << size;
        EXPECT_TRUE(DestroyPropertySheetPage(handle));
        EXPECT_FALSE(DestroyPropertySheetPage(handle));  // once only
    }
    // A pointer that no create call returned must give FALSE, just as a handle already destroyed
    // does.
    int notAPage = 0;
    EXPECT_FALSE(DestroyPropertySheetPage(reinterpret_cast<HPROPSHEETPAGE>(&notAPage)));
}

TEST_F(SheetRecords, HeaderSizesAndPointersAreChecked) {
    EXPECT_EQ(PropertySheetW(nullptr), -1);
    PageScript general{"General"};
    HPROPSHEETPAGE page = MakePage(106, &general);
    PROPSHEETHEADERW header = {};
    // The page array is valid here, so only the size can be at fault. The second call reverses
    // this: right size, null array.
    header.dwSize = 44;
    header.nPages = 1;
    header.phpage = &page;
    EXPECT_EQ(PropertySheetW(&header), -1);
    header.dwSize = sizeof header;
    header.phpage = nullptr;
    EXPECT_EQ(PropertySheetW(&header), -1);
    EXPECT_TRUE(DestroyPropertySheetPage(page));  // a refused header took nothing
}

// Returning 0 from the create callback makes the switch to that page fail and leaves the current
// page where it was. The refused page is still released with the sheet, but its dialog never runs,
// so it adds nothing to the events.
TEST_F(SheetRecords, PageCallbacksMayRefuseAPageAndHearItsRelease) {
    pageCallbacks.clear();
    PageScript general{"General"}, refused{"Refused"};
    HPROPSHEETPAGE pages[] = {MakePage(106, &general, PSP_USECALLBACK, nullptr, PageCallback),
                              MakePage(104, &refused, PSP_USECALLBACK, nullptr, PageCallback)};
    std::string current;
    BOOL switched = TRUE;
    INT_PTR result = RunSheet({pages[0], pages[1]}, {
        [&] {
            // Page 1 is first made by this switch, which is when its callback gets to refuse.
            switched = BOOL(SendMessageW(Sheet(), PSM_SETCURSEL, 1, 0));
            current = CurrentPage();
            Tap(OkButton());
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(switched);
    EXPECT_EQ(current, "General");
    EXPECT_EQ(pageCallbacks, (std::vector<std::string>{"General:CREATE", "Refused:CREATE", "General:RELEASE",
                                                       "Refused:RELEASE"}));
    EXPECT_EQ(Events().find("Refused"), std::string::npos);
}

// The platform's record comes first, so a pointer to it is also a pointer to the whole struct, and
// the caller's own data follows it.
struct PageWithData {
    PROPSHEETPAGEW page;
    char note[16];
};

TEST_F(SheetRecords, ThePageGetsTheSheetsCopyOfItsRecordWithTheCallersData) {
    static const PROPSHEETPAGEW* seen = nullptr;
    static std::string note;
    PageWithData given = {};
    // The size covers note too, which is what makes the copy include it.
    given.page.dwSize = sizeof given;
    given.page.hInstance = GetModuleHandleW(nullptr);
    given.page.pszTemplate = MAKEINTRESOURCEW(104);
    // A lambda can only become a plain dialog procedure if it captures nothing, so what it sees
    // goes into statics. The note is copied out here because the sheet's record may not outlive
    // the sheet; afterwards seen is only compared as an address.
    given.page.pfnDlgProc = [](HWND, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            seen = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
            note = reinterpret_cast<const PageWithData*>(lParam)->note;
        }
        return message == WM_INITDIALOG;
    };
    strcpy(given.note, "kept");
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&given.page);
    strcpy(given.note, "changed");  // the sheet has its own copy
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(RunSheet({handle}, {[&] { Tap(OkButton()); }}), 1);
    EXPECT_NE(seen, &given.page);
    EXPECT_EQ(note, "kept");
}

// One record is reused for two pages, with pszTitle first a string and then a resource id. Tabs
// follow the order of the handles, and the first page shows its template's caption.
TEST_F(SheetRecords, TabsReadTheTemplateCaptionOrTheGivenTitle) {
    PageScript general{"General"}, titled{"Titled"}, fromString{"FromString"};
    PROPSHEETPAGEW page = {};
    page.dwSize = PROPSHEETPAGE_DEVICE_SIZE;
    page.dwFlags = PSP_USETITLE;
    page.hInstance = GetModuleHandleW(nullptr);
    page.pszTemplate = MAKEINTRESOURCEW(107);
    page.pfnDlgProc = PageProc;
    {
        std::u16string title = u"Own title";
        page.pszTitle = title.c_str();
        page.lParam = reinterpret_cast<LPARAM>(&titled);
        HPROPSHEETPAGE first = CreatePropertySheetPageW(&page);
        title = u"overwritten";  // the page keeps a copy
        page.pszTitle = MAKEINTRESOURCEW(1);  // "Orbilo", from the string table
        page.lParam = reinterpret_cast<LPARAM>(&fromString);
        HPROPSHEETPAGE second = CreatePropertySheetPageW(&page);
        std::vector<std::u16string> tabs;
        RunSheet({MakePage(106, &general), first, second}, {[&] {
            for (const SheetPage& p : SheetOf(Sheet())->pages) tabs.push_back(p.tabText);
            Tap(CloseButton());
        }});
        EXPECT_EQ(tabs, (std::vector<std::u16string>{u"General", u"Own title", u"Orbilo"}));
    }
}

TEST_F(SheetRecords, AnArrayOfPageRecordsAndACaptionGivenAsText) {
    PageScript general{"General"}, about{"About"};
    // Records longer than the platform's: the next one starts dwSize on.
    PageWithData pages[2] = {};
    // PropertySheetW makes these pages from the records itself, so no handles are created here.
    for (int i = 0; i < 2; ++i) {
        pages[i].page.dwSize = sizeof(PageWithData);
        pages[i].page.hInstance = GetModuleHandleW(nullptr);
        pages[i].page.pszTemplate = MAKEINTRESOURCEW(i == 0 ? 106 : 104);
        pages[i].page.pfnDlgProc = PageProc;
        pages[i].page.lParam = reinterpret_cast<LPARAM>(i == 0 ? &general : &about);
    }
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    // PSH_PROPSHEETPAGE makes the sheet read ppsp instead of phpage, and PSH_PROPTITLE turns the
    // caption "Orbilo" into "Orbilo Properties".
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_PROPTITLE;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = u"Orbilo";
    header.nPages = 2;
    header.nStartPage = 1;
    header.ppsp = &pages[0].page;
    static HWND found = nullptr;
    static std::string current;
    static int tries = 0;
    found = nullptr;
    tries = 0;
    // PropertySheetW does not return until the sheet closes, so the timer is set first and fires
    // from the sheet's own message loop. Each tick looks for the window by title until it is found
    // or the tries run out.
    UINT_PTR timer = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
        found = FindWindowW(u"Dialog", u"Orbilo Properties");
        if (!found && !GiveUpLooking(&tries)) return;
        KillTimer(nullptr, id);
        if (!found) return;
        HWND page = reinterpret_cast<HWND>(SendMessageW(found, PSM_GETCURRENTPAGEHWND, 0, 0));
        auto* script = reinterpret_cast<PageScript*>(GetWindowLongW(page, DWL_USER));
        current = script ? script->name : "";
        // Posted rather than sent, so this callback returns before the sheet starts to close.
        PostMessageW(found, WM_COMMAND, IDOK, 0);
    });
    ASSERT_NE(timer, 0u);
    EXPECT_EQ(PropertySheetW(&header), 1);
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(current, "About");
    // The sheet starts on page 1, and General is never shown, so it hears nothing, not even the
    // apply.
    EXPECT_EQ(Events(), "About:INIT About:SETACTIVE About:KILLACTIVE About:APPLY");
}

}  // namespace
