// The sheet as a whole: its pages in order, the menu bar, the icon, the
// About page, the pages' answers and help, cancel, and the reload request only
// after something was written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "allocation_failures.h"
#include "pixels.h"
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

// Each page by its place on the sheet, its procedure and its help topic.
struct PageCase {
    int index;
    DLGPROC proc;
    const char* topic;
};
const PageCase kPages[] = {
    {0, GeneralPageProc, "file:kivra.htm#general"},
    {1, StartButtonPageProc, "file:kivra.htm#blenk"},
    {2, AboutPageProc, "file:kivra.htm#about"},
};

TEST_F(SettingsSheet, PagesAnswerTheSheetsNotificationsWhateverTheSender) {
    RunSheet([&](HWND sheet) {
        for (const PageCase& c : kPages) {
            SCOPED_TRACE(c.topic);
            HWND page = ShowPage(sheet, c.index);
            ASSERT_NE(page, nullptr);
            // Asked directly: the dialog manager would overwrite the page's answer.
            // A page that left an old answer standing would block the change of page.
            for (UINT code : {PSN_SETACTIVE, PSN_KILLACTIVE}) {
                SetWindowLongW(page, DWL_MSGRESULT, 99);
                PSHNOTIFY note = {{nullptr, 0, code}, 0};
                EXPECT_EQ(c.proc(page, WM_NOTIFY, 0, LPARAM(&note)), TRUE) << "code " << int(code);
                EXPECT_EQ(GetWindowLongW(page, DWL_MSGRESULT), 0) << "code " << int(code);
            }
            // A code the pages do not know is left to the default handling.
            SetWindowLongW(page, DWL_MSGRESULT, 99);
            PSHNOTIFY other = {{sheet, 0, UINT(-1000)}, 0};
            EXPECT_EQ(c.proc(page, WM_NOTIFY, 0, LPARAM(&other)), FALSE);
            EXPECT_EQ(GetWindowLongW(page, DWL_MSGRESULT), 99);
        }
        EXPECT_EQ(WindowText(sheet), u"Orbilo settings");
        PressCancel(sheet);
    });
}

TEST_F(SettingsSheet, HelpOnEachPageStartsTheViewerOnThePagesTopic) {
    // A stand-in viewer that writes the command line it was started with.
    std::string output = HostPath("help.txt");
    WriteHostFile("Windows/peghelp.exe", "#!/bin/sh\nprintf '%s' \"$DEVICE_COMMAND_LINE\" > '" + output + ".part' && mv '" +
                                             output + ".part' '" + output + "'\n");
    ASSERT_EQ(chmod(HostPath("Windows/peghelp.exe").c_str(), 0755), 0);
    RunSheet([&](HWND sheet) {
        for (const PageCase& c : kPages) {
            SCOPED_TRACE(c.topic);
            std::filesystem::remove(output);
            HWND page = ShowPage(sheet, c.index);
            ASSERT_NE(page, nullptr);
            PSHNOTIFY help = {{sheet, 0, UINT(PSN_HELP)}, 0};
            EXPECT_EQ(c.proc(page, WM_NOTIFY, 0, LPARAM(&help)), TRUE);
            std::string topic;
            for (int i = 0; i < 100 && topic.empty(); ++i) {
                topic = ReadHostFile(output.c_str());
                if (topic.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            EXPECT_EQ(topic, c.topic);
        }
        PressCancel(sheet);
    });
}

TEST_F(SettingsSheet, TheCallbackGivesTheVersionAndAnOwnedMenuBar) {
    HWND owner = CreateWindowExW(0, u"Orbilo", u"stand-in sheet", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(SheetCallback(owner, PSCB_GETVERSION, 0), 524);
    EXPECT_EQ(FindWindowW(u"menu_worker", nullptr), nullptr);
    EXPECT_EQ(SheetCallback(owner, PSCB_INITIALIZED, 0), 0);
    HWND bar = FindWindowW(u"menu_worker", nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), owner);
    // Any other message is answered with 0 and makes no second bar.
    EXPECT_EQ(SheetCallback(owner, 7, 0), 0);
    EXPECT_EQ(FindWindowW(u"menu_worker", nullptr), bar);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(bar));
}

// Whether the sheet's title row shows something coloured where the icon goes
// (the caption is black on white).
bool TitleRowIsColoured(HWND sheet) { return AreaHasColour(sheet, {2, 2, 22, 22}); }

TEST_F(SettingsSheet, TheTitleRowShowsTheResourceModulesIcon) {
    bool withIcon = false;
    RunSheet([&](HWND sheet) { withIcon = TitleRowIsColoured(sheet); });
    EXPECT_TRUE(withIcon);
    // A library without icon 101 leaves the row plain.
    UseResourceLibrary(BARE_LIBRARY);
    bool withoutIcon = true;
    RunSheet([&](HWND sheet) { withoutIcon = TitleRowIsColoured(sheet); });
    EXPECT_FALSE(withoutIcon);
}

TEST_F(SettingsSheet, APageWhoseTemplateIsMissingTakesNoPlace) {
    UseResourceLibrary(NO_BLENK_LIBRARY);
    RunSheet([&](HWND sheet) {
        HWND general = CurrentPage(sheet);
        ASSERT_NE(general, nullptr);
        EXPECT_NE(GetDlgItem(general, IDC_USECUSTOMFOLDER), nullptr);
        ASSERT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 1, 0));
        HWND about = CurrentPage(sheet);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(Text(about, IDC_VERSION), u"Ver 3.2.4, Sep 2, 2002");
        EXPECT_FALSE(SendMessageW(sheet, PSM_SETCURSEL, 2, 0)) << "a third page";
        EXPECT_EQ(CurrentPage(sheet), about);
        PressOk(sheet);
    });
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(SettingsSheet, AddSheetPageLeavesOutWhatCannotBeMadeAndStopsAtFour) {
    HPROPSHEETPAGE pages[5] = {};
    PROPSHEETHEADERW header = {};
    header.hInstance = g_app.hResources;
    header.phpage = pages;
    AddSheetPage(&header, IDD_GENERAL, GeneralPageProc);
    // Template 0 names no template: the platform refuses to make the page.
    AddSheetPage(&header, 0, StartButtonPageProc);
    ASSERT_EQ(header.nPages, 1u) << "a page that was not made took a slot";
    AddSheetPage(&header, IDD_ABOUT, AboutPageProc);
    ASSERT_EQ(header.nPages, 2u);
    EXPECT_NE(pages[0], nullptr);
    EXPECT_NE(pages[1], nullptr);
    for (int i = 0; i < 3; ++i) AddSheetPage(&header, IDD_ABOUT, AboutPageProc);
    EXPECT_EQ(header.nPages, 4u);
    EXPECT_EQ(pages[4], nullptr) << "written past the table";
    for (UINT i = 0; i < header.nPages; ++i) DestroyPropertySheetPage(pages[i]);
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
        FailAllocations(0, 2);
        PressOk(sheet);
        // Both failures went to the copies: the next block is given again.
        HLOCAL probe = LocalAlloc(LMEM_FIXED, 8);
        StopFailingAllocations();
        EXPECT_NE(probe, nullptr) << "a failure was left over";
        LocalFree(probe);
        // The folder dialog starts from menuFolder: the empty string, never NULL.
        EXPECT_EQ(g_app.menuFolder, EmptyString);
        EXPECT_EQ(g_app.startButtonBitmap, nullptr);
    });
    std::u16string text;
    ASSERT_TRUE(ReadString(u"Menu Folder", &text));
    EXPECT_EQ(text, u"\\New Menu");
    ASSERT_TRUE(ReadString(u"Start Button Bitmap", &text));
    EXPECT_EQ(text, u"\\new.bmp");
    EXPECT_EQ(Reloads(), 1);
}

TEST_F(SettingsSheet, ThePathBoxesTakeNoMoreThanOkCanStore) {
    struct Case {
        int page, box, edit;
        const char16_t* value;
    } cases[] = {
        {0, IDC_USECUSTOMFOLDER, IDC_MENUFOLDER, u"Menu Folder"},
        {1, IDC_USESKIN, IDC_SKINPATH, u"Start Button Bitmap"},
    };
    // What a person pastes or types: a path longer than any that fits.
    std::u16string tooLong = u"\\" + std::u16string(300, u'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        std::u16string shown;
        RunSheet([&](HWND sheet) {
            HWND page = ShowPage(sheet, c.page);
            Click(page, c.box);
            HWND edit = GetDlgItem(page, c.edit);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            SendMessageW(edit, EM_REPLACESEL, TRUE, (LPARAM)tooLong.c_str());
            SendMessageW(edit, WM_CHAR, u'y', 1);  // one more key at the end is refused too
            shown = Text(page, c.edit);
            PressOk(sheet);
        });
        EXPECT_EQ(shown, tooLong.substr(0, MAX_PATH - 1));
        std::u16string stored;
        ASSERT_TRUE(ReadString(c.value, &stored));
        EXPECT_EQ(stored, shown);  // nothing shown is lost on the way
    }
}

}  // namespace
