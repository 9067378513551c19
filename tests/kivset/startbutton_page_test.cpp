// The start-button page "Blenk" through the real sheet: the start button on
// the taskbar and its external bitmap.
#include <gtest/gtest.h>

#include <optional>

#include "settings_fixture.h"

namespace {

class StartButtonPage : public SettingsTest {};

constexpr int kBlenk = 1;

TEST_F(StartButtonPage, WithNothingStoredTheButtonIsOnAndOkWritesNothing) {
    RunSheet([&](HWND sheet) {
        HWND page = ShowPage(sheet, kBlenk);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Checked(page, IDC_USESTARTBUTTON));
        EXPECT_TRUE(Enabled(page, IDC_USESTARTBUTTON));
        EXPECT_FALSE(Checked(page, IDC_USESKIN));
        EXPECT_TRUE(Enabled(page, IDC_USESKIN));
        EXPECT_FALSE(Enabled(page, IDC_SKINPATH));
        EXPECT_FALSE(Enabled(page, IDC_BROWSESKIN));
        EXPECT_EQ(Text(page, IDC_SKINPATH), u"");
        PressOk(sheet);
    });
    DWORD value;
    EXPECT_FALSE(ReadDword(u"Start Button", &value));
    std::u16string bitmap;
    EXPECT_FALSE(ReadString(u"Start Button Bitmap", &bitmap));
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(StartButtonPage, TheBoxesFollowEachOther) {
    WriteString(u"Start Button Bitmap", u"\\skin.bmp");
    RunSheet([&](HWND sheet) {
        HWND page = ShowPage(sheet, kBlenk);
        EXPECT_TRUE(Checked(page, IDC_USESKIN));
        EXPECT_TRUE(Enabled(page, IDC_SKINPATH));
        EXPECT_TRUE(Enabled(page, IDC_BROWSESKIN));
        EXPECT_EQ(Text(page, IDC_SKINPATH), u"\\skin.bmp");
        // Switching the button off clears and greys the skin box and its path.
        Click(page, IDC_USESTARTBUTTON);
        EXPECT_FALSE(Checked(page, IDC_USESKIN));
        EXPECT_FALSE(Enabled(page, IDC_USESKIN));
        EXPECT_FALSE(Enabled(page, IDC_SKINPATH));
        EXPECT_FALSE(Enabled(page, IDC_BROWSESKIN));
        EXPECT_EQ(Text(page, IDC_SKINPATH), u"\\skin.bmp");
        // Back on: the skin box may be used again but stays clear.
        Click(page, IDC_USESTARTBUTTON);
        EXPECT_TRUE(Enabled(page, IDC_USESKIN));
        EXPECT_FALSE(Checked(page, IDC_USESKIN));
        EXPECT_FALSE(Enabled(page, IDC_SKINPATH));
        Click(page, IDC_USESKIN);
        EXPECT_TRUE(Enabled(page, IDC_SKINPATH));
        EXPECT_TRUE(Enabled(page, IDC_BROWSESKIN));
    });
}

TEST_F(StartButtonPage, WithTheButtonOffAStoredBitmapIsShownGreyAndDeletedOnOk) {
    WriteDword(u"Start Button", 0);
    WriteString(u"Start Button Bitmap", u"\\skin.bmp");
    RunSheet([&](HWND sheet) {
        HWND page = ShowPage(sheet, kBlenk);
        EXPECT_FALSE(Checked(page, IDC_USESTARTBUTTON));
        EXPECT_TRUE(Enabled(page, IDC_USESTARTBUTTON));
        EXPECT_FALSE(Checked(page, IDC_USESKIN));
        EXPECT_FALSE(Enabled(page, IDC_USESKIN));
        EXPECT_FALSE(Enabled(page, IDC_SKINPATH));
        EXPECT_EQ(Text(page, IDC_SKINPATH), u"\\skin.bmp");
        PressOk(sheet);
    });
    std::u16string bitmap;
    EXPECT_FALSE(ReadString(u"Start Button Bitmap", &bitmap));
    DWORD value = 7;
    ASSERT_TRUE(ReadDword(u"Start Button", &value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(Reloads(), 1);
}

// What OK stores, from what was stored and what the user did.
struct BlenkCase {
    const char* name;
    std::optional<DWORD> storedButton;
    std::optional<std::u16string> storedBitmap;
    int buttonClicks;                     // clicks on "Use start button"
    int skinClicks;                       // then clicks on the skin box
    std::optional<std::u16string> typed;  // then the path typed
    std::optional<DWORD> afterButton;
    std::optional<std::u16string> afterBitmap;
    int reloads;
};

const BlenkCase kBlenkCases[] = {
    {"off and on again writes no button but drops the bitmap", std::nullopt, u"\\skin.bmp", 2, 0, std::nullopt,
     std::nullopt, std::nullopt, 1},
    {"off and on again with the skin box rechecked keeps all", std::nullopt, u"\\skin.bmp", 2, 1, std::nullopt,
     std::nullopt, u"\\skin.bmp", 0},
    {"switching the button off stores 0", std::nullopt, std::nullopt, 1, 0, std::nullopt, 0u, std::nullopt, 1},
    {"switching the button on stores 1", 0u, std::nullopt, 1, 0, std::nullopt, 1u, std::nullopt, 1},
    {"a stored 1 left alone is not rewritten", 1u, std::nullopt, 0, 0, std::nullopt, 1u, std::nullopt, 0},
    {"an unchanged bitmap is not written", std::nullopt, u"\\skin.bmp", 0, 0, u"\\skin.bmp", std::nullopt,
     u"\\skin.bmp", 0},
    {"a bitmap differing in letter case is written", std::nullopt, u"\\skin.bmp", 0, 0, u"\\SKIN.bmp",
     std::nullopt, u"\\SKIN.bmp", 1},
    {"a new bitmap is stored", std::nullopt, std::nullopt, 0, 1, u"\\My Documents\\b.bmp", std::nullopt,
     u"\\My Documents\\b.bmp", 1},
    {"the skin box with an empty path stores an empty path", std::nullopt, std::nullopt, 0, 1, std::nullopt,
     std::nullopt, u"", 1},
    {"clearing the skin box deletes the bitmap", std::nullopt, u"\\skin.bmp", 0, 1, std::nullopt, std::nullopt,
     std::nullopt, 1},
};

TEST_F(StartButtonPage, OkStoresWhatChanged) {
    for (const BlenkCase& c : kBlenkCases) {
        SCOPED_TRACE(c.name);
        DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Start Button");
        DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Start Button Bitmap");
        if (c.storedButton) WriteDword(u"Start Button", *c.storedButton);
        if (c.storedBitmap) WriteString(u"Start Button Bitmap", *c.storedBitmap);
        int reloadsBefore = Reloads();
        RunSheet([&](HWND sheet) {
            HWND page = ShowPage(sheet, kBlenk);
            ASSERT_NE(page, nullptr);
            for (int i = 0; i < c.buttonClicks; ++i) Click(page, IDC_USESTARTBUTTON);
            for (int i = 0; i < c.skinClicks; ++i) Click(page, IDC_USESKIN);
            if (c.typed) SetText(page, IDC_SKINPATH, *c.typed);
            PressOk(sheet);
        });
        DWORD button = 7;
        bool haveButton = ReadDword(u"Start Button", &button);
        EXPECT_EQ(haveButton, c.afterButton.has_value());
        if (haveButton && c.afterButton) {
            EXPECT_EQ(button, *c.afterButton);
        }
        std::u16string bitmap;
        bool haveBitmap = ReadString(u"Start Button Bitmap", &bitmap);
        EXPECT_EQ(haveBitmap, c.afterBitmap.has_value());
        if (haveBitmap && c.afterBitmap) {
            EXPECT_EQ(Narrow(bitmap), Narrow(*c.afterBitmap));
        }
        EXPECT_EQ(Reloads() - reloadsBefore, c.reloads);
    }
}

}  // namespace
