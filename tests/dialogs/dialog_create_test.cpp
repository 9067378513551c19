// Dialogs made from templates: the settings program's pages with their
// controls where the template puts them, in the template's font; the order
// of the first messages; a control that cannot be made.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>

#include "dialog_fixture.h"
#include "kernel/modules.h"
#include "kivset_res.h"

namespace {

struct ExpectedControl {
    int id;
    const char16_t* className;
    const char16_t* text;
    DWORD style;
    RECT units;  // x, y, cx, cy in dialog units
};

std::u16string ClassOf(HWND hwnd) {
    WCHAR name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

std::u16string TextOf(HWND hwnd) {
    WCHAR text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// The control's rectangle in its dialog's client coordinates.
RECT PlaceOf(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT topLeft = {r.left, r.top};
    ScreenToClient(dialog, &topLeft);
    return {topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top)};
}

class DialogCreate : public DialogTest {
protected:
    // Checks each control of a page made as a child dialog (as the sheet makes it).
    void ExpectControls(HWND dialog, const std::vector<ExpectedControl>& expected, POINT origin = {0, 0}) {
        for (const ExpectedControl& e : expected) {
            HWND control = GetDlgItem(dialog, e.id);
            ASSERT_NE(control, nullptr) << "control " << e.id;
            EXPECT_EQ(GetParent(control), dialog);
            EXPECT_EQ(ClassOf(control), e.className) << "control " << e.id;
            EXPECT_EQ(TextOf(control), e.text) << "control " << e.id;
            EXPECT_EQ(DWORD(GetWindowLongW(control, GWL_STYLE)) & ~WS_VISIBLE, e.style & ~WS_VISIBLE)
                << "control " << e.id;
            // Position and size are mapped each on its own, as the device does.
            RECT position = {e.units.left, e.units.top, 0, 0}, size = {0, 0, e.units.right, e.units.bottom};
            ASSERT_TRUE(MapDialogRect(dialog, &position));
            ASSERT_TRUE(MapDialogRect(dialog, &size));
            RECT place = PlaceOf(dialog, control);
            EXPECT_EQ(place.left, origin.x + position.left) << "control " << e.id;
            EXPECT_EQ(place.top, origin.y + position.top) << "control " << e.id;
            EXPECT_EQ(place.right - place.left, size.right) << "control " << e.id;
            EXPECT_EQ(place.bottom - place.top, size.bottom) << "control " << e.id;
            EXPECT_EQ(HFONT(SendMessageW(control, WM_GETFONT, 0, 0)), HFONT(SendMessageW(dialog, WM_GETFONT, 0, 0)))
                << "control " << e.id;
        }
    }
};

TEST_F(DialogCreate, TheGeneralPageHasItsControls) {
    HWND parent = CreateWindowExW(0, u"Dialog", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                  nullptr, nullptr);
    std::vector<uint8_t> page = PageTemplate(IDD_GENERAL);
    HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(page.data()), parent,
                                             RecordingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ClassOf(dialog), u"Dialog");
    EXPECT_EQ(TextOf(dialog), u"General");
    EXPECT_EQ(GetParent(dialog), parent);
    EXPECT_TRUE(IsWindowVisible(dialog));
    ExpectControls(dialog, {
        {IDC_USECUSTOMFOLDER, u"BUTTON", u"Use custom menu at:", 0x50010003, {5, 5, 105, 10}},
        {IDC_MENUFOLDER, u"EDIT", u"", 0x58810080, {10, 17, 114, 14}},
        {IDC_BROWSEFOLDER, u"BUTTON", u"...", 0x58010000, {116, 32, 12, 14}},
        {IDC_LAUNCHATRESET, u"BUTTON", u"Launch Orbilo when the device resets.", 0x50012003, {5, 53, 123, 21}},
    });
    DestroyWindow(dialog);
}

}  // namespace

namespace {

TEST_F(DialogCreate, TheStartButtonAndAboutPagesHaveTheirControls) {
    HWND parent = CreateWindowExW(0, u"Dialog", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                  nullptr, nullptr);
    std::vector<uint8_t> start = PageTemplate(IDD_STARTBUTTON);
    HWND page = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(start.data()), parent,
                                           RecordingDlgProc, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(page), u"Blenk");
    ExpectControls(page, {
        {IDC_USESTARTBUTTON, u"BUTTON", u"Use start button", 0x58010003, {5, 4, 70, 10}},
        {IDC_USESKIN, u"BUTTON", u"Use external skin for start button:", 0x58010003, {5, 16, 125, 10}},
        {IDC_SKINPATH, u"EDIT", u"", 0x58810080, {10, 27, 110, 14}},
        {IDC_BROWSESKIN, u"BUTTON", u"...", 0x58010000, {122, 27, 12, 14}},
    });
    std::vector<uint8_t> about = PageTemplate(IDD_ABOUT);
    HWND aboutPage = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(about.data()), parent,
                                                RecordingDlgProc, 0);
    ASSERT_NE(aboutPage, nullptr);
    ExpectControls(aboutPage, {
        {IDC_PRODUCT, u"STATIC", u"OrbiloBlenk", 0x50020000, {63, 10, 58, 8}},
        {IDC_VERSION, u"STATIC", u"Ver", 0x50020000, {28, 21, 91, 8}},
    });
    // The icon static (the first control, id -1) has the program icon at 32 x 32 and no text.
    HWND icon = GetWindow(aboutPage, GW_CHILD);  // the first control made
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(DWORD(GetWindowLongW(icon, GWL_STYLE)) & SS_TYPEMASK, DWORD(SS_ICON));
    EXPECT_EQ(TextOf(icon), u"");
    HICON image = HICON(SendMessageW(icon, STM_GETICON, 0, 0));
    ASSERT_NE(image, nullptr);
    SIZE size = {};
    ASSERT_TRUE(GetIconSize(image, &size));
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 32);
}

// The template's font ("System" 9 pt) gives the units: the average width of
// its letters and its height, so the 135 x 145 page fits the screen's width.
TEST_F(DialogCreate, DialogUnitsComeFromTheTemplateFont) {
    std::vector<uint8_t> page = PageTemplate(IDD_GENERAL);
    HWND parent = CreateWindowExW(0, u"Dialog", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(page.data()), parent,
                                             RecordingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    HFONT font = HFONT(SendMessageW(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW lf = {};
    ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -12);  // 9 points at 96 dots to the inch
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"System");
    const WCHAR letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    auto expectedUnits = [&](HGDIOBJ f) {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, f);
        TEXTMETRICW tm;
        SIZE extent;
        GetTextMetricsW(dc, &tm);
        GetTextExtentPoint32W(dc, letters, 52, &extent);
        DeleteDC(dc);
        return SIZE{(extent.cx + 26) / 52, tm.tmHeight};
    };
    RECT units = {0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    EXPECT_EQ(units.right, expectedUnits(font).cx);
    EXPECT_EQ(units.bottom, expectedUnits(font).cy);
    // The page takes most of the 240 pixels, and no more: about 1.75 pixels a unit.
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_GT(client.right, 215);
    EXPECT_LE(client.right, 240);
    RECT frame = {0, 0, 135, 145};
    MapDialogRect(dialog, &frame);
    EXPECT_EQ(client.right, frame.right);
    EXPECT_EQ(client.bottom, frame.bottom);
    EXPECT_FALSE(MapDialogRect(parent, &frame));  // not made from a template
    // Without a font of its own a dialog has the system font's units.
    const SIZE system = expectedUnits(GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(system.cx, system.cy));
}

// A template of a few bytes that asks for windows of gigabytes gets windows
// no larger than twice the screen, in a font of at most 72 points.
TEST_F(DialogCreate, OutsizedTemplatesMakeWindowsOfBoundedSize) {
    TemplateBuilder outsized(WS_POPUP | DS_SETFONT, 32767, 32767, u"", u"System", 65535);
    for (WORD id = 1; id <= 20; ++id) outsized.Item(0x0082, u"x", id, WS_CHILD | WS_VISIBLE, 0, 0, 32767, 32767);
    HWND dialog = CreateDialogIndirectParamW(nullptr, outsized.Get(), nullptr, RecordingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    const int limit = 2 * std::max(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right - r.left, limit);
    EXPECT_EQ(r.bottom - r.top, limit);
    GetWindowRect(GetDlgItem(dialog, 20), &r);
    EXPECT_EQ(r.right - r.left, limit);
    EXPECT_EQ(r.bottom - r.top, limit);
    LOGFONTW lf = {};
    ASSERT_EQ(GetObjectW(HFONT(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -96);  // 72 points at 96 dots to the inch
    DestroyWindow(dialog);
}

// A top-level page with its own frame: centred in the work area below the
// taskbar, a title bar with its caption, the controls below it.
TEST_F(DialogCreate, ATopLevelDialogIsCentredBelowTheTaskbarWithATitleBar) {
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_GENERAL), nullptr, RecordingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetParent(dialog), nullptr);
    RECT r;
    GetWindowRect(dialog, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    EXPECT_LE(std::abs(r.left - (240 - r.right)), 1);
    EXPECT_GE(r.top, 26);
    EXPECT_LE(r.bottom, 320);
    EXPECT_LE(std::abs((r.top - 26) - (320 - r.bottom)), 1);
    RECT area = {0, 0, 135, 145};
    MapDialogRect(dialog, &area);
    EXPECT_EQ(width, area.right + 2);              // a frame of one pixel
    EXPECT_EQ(height, area.bottom + 20 + 1);       // the title bar above
    HWND first = GetDlgItem(dialog, IDC_USECUSTOMFOLDER);
    RECT position = {5, 5, 0, 0};
    MapDialogRect(dialog, &position);
    RECT place = PlaceOf(dialog, first);
    EXPECT_EQ(place.left, 1 + position.left);
    EXPECT_EQ(place.top, 20 + position.top);
    EXPECT_EQ(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, WS_EX_DLGMODALFRAME);
}

TEST_F(DialogCreate, WmInitDialogComesLastWithTheCallersValue) {
    HWND seenFirstControl = nullptr;
    bool controlsExisted = false;
    answer = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_INITDIALOG) return FALSE;
        controlsExisted = GetDlgItem(dialog, IDC_LAUNCHATRESET) != nullptr;
        seenFirstControl = GetDlgItem(dialog, IDC_USECUSTOMFOLDER);
        return TRUE;
    };
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_GENERAL), nullptr, RecordingDlgProc, 0x5A5A);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(controlsExisted);
    int setFont = -1, init = -1;
    for (size_t i = 0; i < Calls().size(); ++i) {
        if (Calls()[i].message == WM_SETFONT && setFont < 0) setFont = int(i);
        if (Calls()[i].message == WM_INITDIALOG) init = int(i);
    }
    ASSERT_GE(init, 0);
    EXPECT_EQ(CountOf(WM_INITDIALOG), 1);
    EXPECT_GE(setFont, 0);
    EXPECT_LT(setFont, init);
    EXPECT_EQ(Calls()[size_t(init)].lParam, 0x5A5A);
    // wParam: the first tab stop that is shown and enabled (the edit box is disabled).
    EXPECT_EQ(HWND(Calls()[size_t(init)].wParam), seenFirstControl);
    EXPECT_EQ(GetFocus(), seenFirstControl);  // TRUE: the focus goes there
}

TEST_F(DialogCreate, FalseFromWmInitDialogLeavesTheFocusAlone) {
    answer = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) SetFocus(GetDlgItem(dialog, IDC_LAUNCHATRESET));
        return FALSE;
    };
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_GENERAL), nullptr, RecordingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_LAUNCHATRESET));
}

TEST_F(DialogCreate, AControlThatCannotBeMadeFailsTheDialogAndLeavesNothing) {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE | DS_SETFONT, 100, 50, u"Broken");
    t.Item(0x0080, u"OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14)
        .NamedItem(u"NoSuchClass", u"", 5, WS_CHILD | WS_VISIBLE, 5, 25, 40, 14);
    const size_t before = WindowCount();
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, RecordingDlgProc, 0), nullptr);
    EXPECT_EQ(WindowCount(), before);
    EXPECT_EQ(FindWindowW(u"Dialog", u"Broken"), nullptr);
    EXPECT_EQ(CountOf(WM_INITDIALOG), 0);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, t.Get(), nullptr, RecordingDlgProc, 0), -1);
    EXPECT_EQ(WindowCount(), before);
}

// A .res file with one dialog resource 200 of the given bytes, as the
// resource compiler writes it.
std::string ResWithDialog(const std::vector<uint8_t>& data) {
    std::string res(32, '\0');  // the empty entry every .res file begins with
    res[4] = 32;
    res[8] = res[9] = res[12] = res[13] = char(0xFF);
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) res.push_back(char(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { res.push_back(char(v)), res.push_back(char(v >> 8)); };
    put32(uint32_t(data.size()));
    put32(32);
    put16(0xFFFF), put16(5), put16(0xFFFF), put16(200);
    put32(0), put16(0x1030), put16(0x0409), put32(0), put32(0);
    res.append(data.begin(), data.end());
    while (res.size() % 4) res.push_back('\0');
    return res;
}

TEST_F(DialogCreate, ADamagedTemplateResourceMakesNoDialog) {
    std::vector<uint8_t> general = ProgramTemplate(IDD_GENERAL);
    ASSERT_FALSE(general.empty());
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> moreItems = general;
    moreItems[8] = 5;
    const Case cases[] = {
        {"cut in the last item", std::vector<uint8_t>(general.begin(), general.end() - 7)},
        {"cut in the header", std::vector<uint8_t>(general.begin(), general.begin() + 11)},
        {"an item more than there is", moreItems},
    };
    for (const Case& c : cases) {
        static std::string res;  // the module reads the bytes in place
        res = ResWithDialog(c.data);
        ASSERT_TRUE(SetProgramResources(res.data(), res.size())) << c.what;
        const size_t before = WindowCount();
        EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(200), nullptr, RecordingDlgProc, 0), nullptr)
            << c.what;
        EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(200), nullptr, RecordingDlgProc, 0), -1) << c.what;
        EXPECT_EQ(WindowCount(), before) << c.what;
    }
    // The same resource whole makes its dialog.
    static std::string whole;
    whole = ResWithDialog(general);
    ASSERT_TRUE(SetProgramResources(whole.data(), whole.size()));
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(200), nullptr, RecordingDlgProc, 0);
    EXPECT_NE(dialog, nullptr);
    // A template given by address inside the resource is bounded by it too.
    whole = ResWithDialog(moreItems);
    ASSERT_TRUE(SetProgramResources(whole.data(), whole.size()));
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(200), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    auto* inPlace = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(nullptr, found)));
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, inPlace, nullptr, RecordingDlgProc, 0), nullptr);
    UseSettingsResources();
}

TEST_F(DialogCreate, AMissingTemplateMakesNoDialog) {
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, RecordingDlgProc, 0), nullptr);
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, RecordingDlgProc, 0), -1);
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, nullptr, nullptr, RecordingDlgProc, 0), nullptr);
}

}  // namespace

namespace {

// Where a top-level dialog goes: its units from the owner's corner, from the
// screen's with DS_ABSALIGN, and never off the screen.
TEST_F(DialogCreate, ATopLevelDialogIsPlacedFromItsOwnerOrTheScreen) {
    HWND owner = CreateWindowExW(0, u"Dialog", u"Owner", WS_POPUP | WS_VISIBLE, 10, 40, 200, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    struct Case {
        const char* what;
        DWORD style;
        short x, y, cx, cy;
        HWND owner;
        bool fromOwner;  // else from the screen's corner
    };
    const Case cases[] = {
        {"from the owner", 0, 8, 16, 40, 20, owner, true},
        {"absolute", DS_ABSALIGN, 8, 16, 40, 20, owner, false},
        {"no owner", 0, 8, 16, 40, 20, nullptr, false},
    };
    for (const Case& c : cases) {
        TemplateBuilder t(WS_POPUP | WS_VISIBLE | DS_SETFONT | c.style, c.cx, c.cy, u"Placed");
        t.At(c.x, c.y).Item(0x0082, u"x", 1, WS_CHILD | WS_VISIBLE, 0, 0, 10, 8);
        HWND dialog = CreateDialogIndirectParamW(nullptr, t.Get(), c.owner, RecordingDlgProc, 0);
        ASSERT_NE(dialog, nullptr) << c.what;
        RECT at = {c.x, c.y, 0, 0};
        MapDialogRect(dialog, &at);
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_EQ(r.left, at.left + (c.fromOwner ? 10 : 0)) << c.what;
        EXPECT_EQ(r.top, at.top + (c.fromOwner ? 40 : 0)) << c.what;
        DestroyWindow(dialog);
    }
    // A dialog that would reach past the screen's edge is moved back onto it.
    TemplateBuilder wide(WS_POPUP | WS_VISIBLE | DS_SETFONT | DS_ABSALIGN, 100, 40, u"Wide");
    wide.At(120, 0).Item(0x0082, u"x", 1, WS_CHILD | WS_VISIBLE, 0, 0, 10, 8);  // far to the right
    HWND dialog = CreateDialogIndirectParamW(nullptr, wide.Get(), nullptr, RecordingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right, 240);
    EXPECT_GE(r.left, 0);
}

}  // namespace
