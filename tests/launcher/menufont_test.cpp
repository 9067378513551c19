// The menu font from the platform's popup-menu font key: each value on its
// own, low bytes where the field is a byte, face names that do not fit.
#include <gtest/gtest.h>

#include <string>

#include "launcher_fixture.h"
#include "menufont.h"

namespace {

const LOGFONTW kStart = {-12, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, {0}};

HKEY OpenFontKey() {
    HKEY key = nullptr;
    DWORD disposition;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, PopupFontKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
    return key;
}

void SetDword(HKEY key, LPCWSTR name, DWORD value) {
    RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE*)&value, 4);
}

void SetBytes(HKEY key, LPCWSTR name, const std::u16string& text, bool terminator) {
    DWORD bytes = DWORD((text.size() + (terminator ? 1 : 0)) * 2);
    RegSetValueExW(key, name, 0, REG_SZ, (const BYTE*)text.c_str(), bytes);
}

}  // namespace

TEST_F(LauncherTest, PopupFontValuesApplyEachToItsField) {
    HKEY key = OpenFontKey();
    ASSERT_NE(key, nullptr);
    SetDword(key, u"Ht", (DWORD)-20);
    SetDword(key, u"It", 257);    // low byte only: 1
    SetDword(key, u"Wt", 700);
    SetDword(key, u"CS", 0x1FE);  // low byte only: 0xFE
    SetBytes(key, u"Nm", u"DejaVu Serif", true);
    LOGFONTW font = kStart;
    EXPECT_EQ(ReadPopupFont(key, &font), ERROR_SUCCESS);
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfCharSet, 0xFE);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"DejaVu Serif");
    EXPECT_EQ(font.lfQuality, kStart.lfQuality);  // untouched fields keep their values
    RegCloseKey(key);
}

TEST_F(LauncherTest, AValueShorterThanFourBytesKeepsNothingOfTheValueReadBeforeIt) {
    HKEY key = OpenFontKey();
    ASSERT_NE(key, nullptr);
    SetDword(key, u"Ht", (DWORD)-20);  // all bits set above the low byte
    const BYTE weight[2] = {0xBC, 0x02};  // 700 in two bytes
    RegSetValueExW(key, u"Wt", 0, REG_BINARY, weight, 2);
    LOGFONTW font = kStart;
    ReadPopupFont(key, &font);
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWeight, 700);
    RegCloseKey(key);
}

TEST_F(LauncherTest, FaceNamesThatDoNotFitLeaveTheFaceAlone) {
    struct Case {
        std::u16string stored;
        bool terminator;
        std::u16string expected;  // the face afterwards; "Keep" stands for the old one
    } cases[] = {
        {u"Tahoma", false, u"Tahoma"},               // no terminator within its bytes
        {std::u16string(31, u'a'), true, std::u16string(31, u'a')},
        {std::u16string(32, u'b'), true, u"Keep"},    // one more than lfFaceName holds
        {std::u16string(80, u'c'), false, u"Keep"},   // all 160 bytes, no terminator
        {std::u16string(90, u'd'), true, u"Keep"},    // longer than the 160-byte read
        {u"", true, u""},
    };
    for (const Case& c : cases) {
        HKEY key = OpenFontKey();
        SetBytes(key, u"Nm", c.stored, c.terminator);
        LOGFONTW font = kStart;
        lstrcpyW(font.lfFaceName, u"Keep");
        ReadPopupFont(key, &font);
        EXPECT_EQ(std::u16string(font.lfFaceName), c.expected) << c.stored.size();
        EXPECT_EQ(font.lfFaceName[LF_FACESIZE - 1], 0);
        RegCloseKey(key);
    }
}

TEST_F(LauncherTest, WithoutTheKeyTheFontHasTheStartValuesAndLaterFontsStartFromTheLastRead) {
    ASSERT_NE(CreateMenuFont(), nullptr);
    LOGFONTW made;
    ASSERT_GT(GetObjectW(g_app.hMenuFont, sizeof(made), &made), 0);
    EXPECT_EQ(made.lfHeight, -12);
    EXPECT_EQ(made.lfFaceName[0], 0);
    DeleteMenuFont();
    EXPECT_EQ(g_app.hMenuFont, nullptr);

    HKEY key = OpenFontKey();
    SetDword(key, u"Ht", (DWORD)-16);
    RegCloseKey(key);
    CreateMenuFont();
    GetObjectW(g_app.hMenuFont, sizeof(made), &made);
    EXPECT_EQ(made.lfHeight, -16);
    DeleteMenuFont();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, PopupFontKey);
    CreateMenuFont();  // the key is gone: the values last read stay
    GetObjectW(g_app.hMenuFont, sizeof(made), &made);
    EXPECT_EQ(made.lfHeight, -16);
    DeleteMenuFont();
}
