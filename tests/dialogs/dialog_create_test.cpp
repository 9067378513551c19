// Dialogs made from templates: the settings program's pages with their
// controls where the template puts them, in the template's font; the order
// of the first messages; a control that cannot be made.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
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
