// The sheet as a whole: its pages in order, the menu bar, the About page,
// cancel, and the reload request only after something was written.
#include <gtest/gtest.h>

#include "kernel/heap.h"
#include "settings_fixture.h"

namespace {

class SettingsSheet : public SettingsTest {
protected:
    // Changes something on every page.
    void ChangeEverything(HWND sheet) {
        HWND general = ShowPage(sheet, 0);
        Click(general, IDC_USECUSTOMFOLDER);
        SetText(general, IDC_MENUFOLDER, u"\\Elsewhere");
        Click(general, IDC_LAUNCHATRESET);
        HWND blenk = ShowPage(sheet, 1);
        Click(blenk, IDC_USESKIN);
        SetText(blenk, IDC_SKINPATH, u"\\skin.bmp");
        Click(blenk, IDC_USESTARTBUTTON);
        ShowPage(sheet, 2);
    }
    bool NothingStored() {
        std::u16string text;
        DWORD value;
        return !ReadString(u"Menu Folder", &text) && !ReadString(u"Start Button Bitmap", &text) &&
               !ReadDword(u"Start Button", &value) && GetFileAttributesW(kStartupLink) == 0xFFFFFFFFu;
    }
};

std::u16string WindowText(HWND hwnd) {
    WCHAR text[64] = {0};
    GetWindowTextW(hwnd, text, 64);
    return text;
}

TEST_F(SettingsSheet, ThreePagesInOrderUnderACaptionAndAMenuBar) {
    RunSheet([&](HWND sheet) {
        // The sheet opens on the General page.
        HWND general = CurrentPage(sheet);
        ASSERT_NE(general, nullptr);
        EXPECT_NE(GetDlgItem(general, IDC_USECUSTOMFOLDER), nullptr);
        HWND blenk = ShowPage(sheet, 1);
        ASSERT_NE(blenk, nullptr);
        EXPECT_NE(GetDlgItem(blenk, IDC_USESTARTBUTTON), nullptr);
        HWND about = ShowPage(sheet, 2);
        ASSERT_NE(about, nullptr);
        EXPECT_NE(GetDlgItem(about, IDC_VERSION), nullptr);
        // The callback gave the sheet an empty menu bar at the foot of the screen.
        HWND bar = FindWindowW(u"menu_worker", nullptr);
        ASSERT_NE(bar, nullptr);
        RECT r = {0, 0, 0, 0};
        GetWindowRect(bar, &r);
        EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
        PressCancel(sheet);
    });
    EXPECT_EQ(FindWindowW(u"menu_worker", nullptr), nullptr);
}

TEST_F(SettingsSheet, TheAboutPageShowsTheVersionAndAddsNothingToOk) {
    RunSheet([&](HWND sheet) {
        HWND about = ShowPage(sheet, 2);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(Text(about, IDC_VERSION), u"Ver 3.2.4, Sep 2, 2002");
        EXPECT_EQ(Text(about, IDC_PRODUCT), u"OrbiloBlenk");
        // The dialog manager gave the icon static the program's icon.
        HWND icon = nullptr;
        for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) icon = child;
        }
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0);
        PressOk(sheet);
    });
    EXPECT_TRUE(NothingStored());
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(SettingsSheet, CancelWritesNothingAndPostsNothing) {
    RunSheet([&](HWND sheet) {
        ChangeEverything(sheet);
        PressCancel(sheet);
    });
    EXPECT_TRUE(NothingStored());
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(SettingsSheet, OkWritesEveryOpenedPageAndAsksForOneReload) {
    RunSheet([&](HWND sheet) {
        ChangeEverything(sheet);
        PressOk(sheet);
    });
    std::u16string text;
    ASSERT_TRUE(ReadString(u"Menu Folder", &text));
    EXPECT_EQ(text, u"\\Elsewhere");
    DWORD value = 7;
    ASSERT_TRUE(ReadDword(u"Start Button", &value));
    EXPECT_EQ(value, 0u);
    // The start button went off after the skin box was checked: it took the skin along.
    EXPECT_FALSE(ReadString(u"Start Button Bitmap", &text));
    EXPECT_NE(GetFileAttributesW(kStartupLink), 0xFFFFFFFFu);
    EXPECT_EQ(Reloads(), 1);
}

TEST_F(SettingsSheet, APageNeverOpenedAppliesNothing) {
    // With the button off and a bitmap stored, the Blenk page deletes the
    // bitmap on OK, but only when it was shown.
    WriteDword(u"Start Button", 0);
    WriteString(u"Start Button Bitmap", u"\\skin.bmp");
    RunSheet([&](HWND sheet) { PressOk(sheet); });
    std::u16string text;
    EXPECT_TRUE(ReadString(u"Start Button Bitmap", &text));
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(SettingsSheet, WithoutALauncherTheChangesAreStillWritten) {
    EndLauncher();
    RunSheet([&](HWND sheet) {
        HWND general = CurrentPage(sheet);
        Click(general, IDC_USECUSTOMFOLDER);
        PressOk(sheet);
    });
    std::u16string text;
    ASSERT_TRUE(ReadString(u"Menu Folder", &text));
    EXPECT_EQ(text, kPrograms);
}

TEST_F(SettingsSheet, PagesAnswerTheSheetsNotificationsWhateverTheSender) {
    RunSheet([&](HWND sheet) {
        for (int index = 0; index < 3; ++index) {
            SCOPED_TRACE(index);
            HWND page = ShowPage(sheet, index);
            ASSERT_NE(page, nullptr);
            // A page that left an old answer standing would block the change of page.
            for (UINT code : {PSN_SETACTIVE, PSN_KILLACTIVE}) {
                SetWindowLongW(page, DWL_MSGRESULT, 99);
                PSHNOTIFY note = {{nullptr, 0, code}, 0};
                EXPECT_EQ(SendMessageW(page, WM_NOTIFY, 0, LPARAM(&note)), 0) << "code " << int(code);
            }
            // A code the pages do not know is left to the default handling.
            PSHNOTIFY other = {{nullptr, 0, UINT(-1000)}, 0};
            SetWindowLongW(page, DWL_MSGRESULT, 0);
            EXPECT_EQ(SendMessageW(page, WM_NOTIFY, 0, LPARAM(&other)), 0);
        }
        EXPECT_EQ(WindowText(sheet), u"Orbilo settings");
        PressCancel(sheet);
    });
}

TEST_F(SettingsSheet, AResourceLibrarySuppliesTheSheetAndItsPages) {
    UseResourceLibrary(SAMPLE_LIBRARY);
    RunSheet([&](HWND sheet) {
        EXPECT_EQ(WindowText(sheet), u"Orbilo-Einstellungen");
        HWND general = CurrentPage(sheet);
        ASSERT_NE(general, nullptr);
        EXPECT_EQ(Narrow(Text(general, IDC_USECUSTOMFOLDER)), "Eigenes Menü aus diesem Ordner:");
        // Whatever the library's placeholder, the page shows the version.
        HWND about = ShowPage(sheet, 2);
        EXPECT_EQ(Text(about, IDC_VERSION), u"Ver 3.2.4, Sep 2, 2002");
        PressCancel(sheet);
    });
}

TEST_F(SettingsSheet, AControlOfTheLibrarysOwnOnTheGeneralPageIsHidden) {
    UseResourceLibrary(EXTRA_CONTROL_LIBRARY);
    RunSheet([&](HWND sheet) {
        HWND general = CurrentPage(sheet);
        HWND extra = GetDlgItem(general, IDC_LIBRARYEXTRA);
        ASSERT_NE(extra, nullptr);
        EXPECT_FALSE(IsWindowVisible(extra));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(general, IDC_LAUNCHATRESET)));
        EXPECT_EQ(Text(ShowPage(sheet, 2), IDC_VERSION), u"Ver 3.2.4, Sep 2, 2002");
        PressCancel(sheet);
    });
}

TEST_F(SettingsSheet, ANewPathThatCannotBeCopiedIsStillStored) {
    RunSheet([&](HWND sheet) {
        HWND general = CurrentPage(sheet);
        Click(general, IDC_USECUSTOMFOLDER);
        SetText(general, IDC_MENUFOLDER, u"\\New Menu");
        HWND blenk = ShowPage(sheet, 1);
        Click(blenk, IDC_USESKIN);
        SetText(blenk, IDC_SKINPATH, u"\\new.bmp");
        // The copies of both paths that the pages keep fail.
        HeapFailAfter(0, 2);
        PressOk(sheet);
        HeapFailNever();
    });
    std::u16string text;
    ASSERT_TRUE(ReadString(u"Menu Folder", &text));
    EXPECT_EQ(text, u"\\New Menu");
    ASSERT_TRUE(ReadString(u"Start Button Bitmap", &text));
    EXPECT_EQ(text, u"\\new.bmp");
    EXPECT_EQ(Reloads(), 1);
}

}  // namespace
