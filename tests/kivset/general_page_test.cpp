// The General page through the real sheet: the custom menu folder and the
// startup shortcut that starts the launcher at device reset.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "program_hooks.h"
#include "settings_fixture.h"

namespace {

class GeneralPage : public SettingsTest {
protected:
    // Presses OK and gives the text of the box that came up meanwhile (closed
    // again), or "<none>". The closing action runs only inside a box's loop;
    // without a box it is dropped before it can outlive this call.
    std::string BoxDuringOk(HWND sheet) {
        std::u16string text;
        UINT_PTR closer = Later([&text] { text = ReadAndCloseBox(); });
        PressOk(sheet);
        if (CancelLater(closer)) return "<none>";
        return Narrow(text);
    }
    std::string HostFileText(const std::string& relative) {
        std::ifstream in(HostPath(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::u16string LinkTarget() {
        WCHAR target[MAX_PATH] = {0};
        if (!SHGetShortcutTarget(kStartupLink, target, MAX_PATH)) return u"<none>";
        return target;
    }
};

TEST_F(GeneralPage, WithoutACustomFolderTheBoxIsClearAndTheProgramsFolderShownDisabled) {
    RunSheet([&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(Checked(page, IDC_USECUSTOMFOLDER));
        EXPECT_TRUE(Enabled(page, IDC_USECUSTOMFOLDER));
        EXPECT_EQ(Text(page, IDC_MENUFOLDER), kPrograms);
        EXPECT_FALSE(Enabled(page, IDC_MENUFOLDER));
        EXPECT_FALSE(Enabled(page, IDC_BROWSEFOLDER));
        // Checking the box lets the folder be edited; clearing it again does not
        // lose the text.
        Click(page, IDC_USECUSTOMFOLDER);
        EXPECT_TRUE(Checked(page, IDC_USECUSTOMFOLDER));
        EXPECT_TRUE(Enabled(page, IDC_MENUFOLDER));
        EXPECT_TRUE(Enabled(page, IDC_BROWSEFOLDER));
        Click(page, IDC_USECUSTOMFOLDER);
        EXPECT_FALSE(Enabled(page, IDC_MENUFOLDER));
        EXPECT_EQ(Text(page, IDC_MENUFOLDER), kPrograms);
        PressOk(sheet);
    });
    std::u16string stored;
    EXPECT_FALSE(ReadString(u"Menu Folder", &stored));
    EXPECT_EQ(Reloads(), 0);
}

// What OK stores for the menu folder, from what was stored and what the user did.
struct FolderCase {
    const char* name;
    std::optional<std::u16string> stored;  // "Menu Folder" before the sheet
    bool toggleBox;                        // the user clicks "Use custom menu at:"
    std::optional<std::u16string> typed;   // the user's text, if any
    std::optional<std::u16string> after;   // "Menu Folder" after OK
    int reloads;
};

const FolderCase kFolderCases[] = {
    {"checking without editing stores the Programs folder", std::nullopt, true, std::nullopt,
     u"\\Windows\\Start Menu\\Programs", 1},
    {"checking and typing stores the text", std::nullopt, true, u"\\My Menu", u"\\My Menu", 1},
    {"an unchanged stored folder is not written", u"\\My Menu", false, std::nullopt, u"\\My Menu", 0},
    {"the same text typed again is not written", u"\\My Menu", false, u"\\My Menu", u"\\My Menu", 0},
    {"a difference in letter case is written", u"\\My Menu", false, u"\\my menu", u"\\my menu", 1},
    {"an empty box stores an empty folder", u"\\My Menu", false, u"", u"", 1},
    {"clearing the box deletes the stored folder", u"\\My Menu", true, std::nullopt, std::nullopt, 1},
    {"clearing the box after typing still deletes", u"\\My Menu", true, u"\\Other", std::nullopt, 1},
};

TEST_F(GeneralPage, OkStoresTheFolderOnlyWhenItChanged) {
    for (const FolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.name);
        DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder");
        if (c.stored) WriteString(u"Menu Folder", *c.stored);
        int reloadsBefore = Reloads();
        RunSheet([&](HWND sheet) {
            HWND page = CurrentPage(sheet);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(Checked(page, IDC_USECUSTOMFOLDER), c.stored.has_value());
            if (c.stored) {
                EXPECT_EQ(Text(page, IDC_MENUFOLDER), *c.stored);
                EXPECT_TRUE(Enabled(page, IDC_MENUFOLDER));
            }
            if (c.toggleBox) Click(page, IDC_USECUSTOMFOLDER);
            if (c.typed) SetText(page, IDC_MENUFOLDER, *c.typed);
            PressOk(sheet);
        });
        std::u16string stored;
        bool present = ReadString(u"Menu Folder", &stored);
        EXPECT_EQ(present, c.after.has_value());
        if (present && c.after) {
            EXPECT_EQ(Narrow(stored), Narrow(*c.after));
        }
        EXPECT_EQ(Reloads() - reloadsBefore, c.reloads);
    }
}

TEST_F(GeneralPage, CheckingTheResetBoxCreatesTheShortcutAndAsksForNoReload) {
    RunSheet([&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        EXPECT_FALSE(Checked(page, IDC_LAUNCHATRESET));
        EXPECT_TRUE(Enabled(page, IDC_LAUNCHATRESET));
        Click(page, IDC_LAUNCHATRESET);
        PressOk(sheet);
    });
    EXPECT_EQ(Narrow(LinkTarget()), "\"\\Program Files\\Orbilo\\kivra.exe\" /s");
    EXPECT_EQ(Reloads(), 0);
    std::u16string stored;
    EXPECT_FALSE(ReadString(u"Menu Folder", &stored));
}

TEST_F(GeneralPage, AnExistingShortcutIsKeptAsItIsAndDeletedWhenTheBoxIsCleared) {
    ASSERT_TRUE(SHCreateShortcut(const_cast<LPWSTR>(kStartupLink), const_cast<LPWSTR>(u"\\Elsewhere\\kivra.exe")));
    std::string before = HostFileText("Windows/StartUp/Orbilo.lnk");
    RunSheet([&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        EXPECT_TRUE(Checked(page, IDC_LAUNCHATRESET));
        EXPECT_TRUE(Enabled(page, IDC_LAUNCHATRESET));
        PressOk(sheet);
    });
    // Another target is the user's business: the shortcut is not rewritten.
    EXPECT_EQ(HostFileText("Windows/StartUp/Orbilo.lnk"), before);

    RunSheet([&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        Click(page, IDC_LAUNCHATRESET);
        PressOk(sheet);
    });
    EXPECT_EQ(GetFileAttributesW(kStartupLink), 0xFFFFFFFFu);
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(GeneralPage, AFolderInThePlaceOfTheShortcutDisablesTheBoxAndIsLeftAlone) {
    MakeHostDir("Windows/StartUp/Orbilo.lnk");
    RunSheet([&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        EXPECT_FALSE(Checked(page, IDC_LAUNCHATRESET));
        EXPECT_FALSE(Enabled(page, IDC_LAUNCHATRESET));
        PressOk(sheet);
    });
    DWORD attributes = GetFileAttributesW(kStartupLink);
    ASSERT_NE(attributes, 0xFFFFFFFFu);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(GeneralPage, AShortcutThatCannotBeCreatedIsReportedInABox) {
    // A file where the StartUp folder should be: nothing can be made in it.
    std::filesystem::remove_all(HostPath("Windows/StartUp"));
    WriteHostFile("Windows/StartUp", "not a folder");
    std::u16string box;
    bool stopIcon = false;
    RunSheet([&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        EXPECT_TRUE(Enabled(page, IDC_LAUNCHATRESET));
        Click(page, IDC_LAUNCHATRESET);
        Later([&] {
            stopIcon = BoxShowsStopIcon();
            box = ReadAndCloseBox();
        });
        PressOk(sheet);
    });
    EXPECT_TRUE(stopIcon);
    EXPECT_EQ(Narrow(box),
              "Could not create shortcut for automatic startup.  The Windows startup folder may be read-only or the "
              "storage is full.");
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(GeneralPage, AShortcutThatCannotBeDeletedIsReportedInABox) {
    ASSERT_TRUE(SHCreateShortcut(const_cast<LPWSTR>(kStartupLink), const_cast<LPWSTR>(u"\\kivra.exe")));
    ASSERT_EQ(chmod(HostPath("Windows/StartUp/Orbilo.lnk").c_str(), 0444), 0);
    std::u16string box;
    bool stopIcon = false;
    RunSheet([&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        Click(page, IDC_LAUNCHATRESET);
        Later([&] {
            stopIcon = BoxShowsStopIcon();
            box = ReadAndCloseBox();
        });
        PressOk(sheet);
    });
    EXPECT_TRUE(stopIcon);
    EXPECT_EQ(Narrow(box), "Could not delete shortcut for automatic startup.  The shortcut may be read-only.");
    EXPECT_NE(GetFileAttributesW(kStartupLink), 0xFFFFFFFFu);
}

TEST_F(GeneralPage, TheShortcutNamesTheLauncherBesideTheProgramWhereverItLies) {
    PlaceProgramAt(u"\\Tools\\kivset.exe");
    RunSheet([&](HWND sheet) {
        Click(CurrentPage(sheet), IDC_LAUNCHATRESET);
        PressOk(sheet);
    });
    EXPECT_EQ(Narrow(LinkTarget()), "\"\\Tools\\kivra.exe\" /s");
}

TEST_F(GeneralPage, AProgramPathTooLongForTheTargetMakesNoShortcutAndNoBox) {
    // The quoted launcher path may take 254 characters, not 255.
    for (int quotedLength : {254, 255}) {
        SCOPED_TRACE(quotedLength);
        DeleteFileW(kStartupLink);
        std::u16string folder = u"\\" + std::u16string(size_t(quotedLength - 1 - 1 - 1 - 9), u'd');
        PlaceProgramAt(folder + u"\\kivset.exe");
        RunSheet([&](HWND sheet) {
            Click(CurrentPage(sheet), IDC_LAUNCHATRESET);
            EXPECT_EQ(BoxDuringOk(sheet), "<none>");
        });
        if (quotedLength < 255) {
            EXPECT_EQ(LinkTarget(), u"\"" + folder + u"\\kivra.exe\" /s");
        } else {
            EXPECT_EQ(GetFileAttributesW(kStartupLink), 0xFFFFFFFFu);
        }
    }
}

TEST_F(GeneralPage, TheBoxCheckSeesTheStopIconOnlyOnABoxThatHasIt) {
    // The check used on the failure boxes, against boxes of the same caption.
    for (UINT icon : {UINT(MB_ICONHAND), UINT(0), UINT(MB_ICONEXCLAMATION)}) {
        SCOPED_TRACE(icon);
        bool ran = false, stopIcon = false;
        Later([&] {
            ran = true;
            stopIcon = BoxShowsStopIcon();
            ReadAndCloseBox();
        });
        MessageBoxW(nullptr, u"A message", u"Orbilo", MB_OK | icon);
        ASSERT_TRUE(ran);
        EXPECT_EQ(stopIcon, icon == MB_ICONHAND);
    }
}

TEST_F(GeneralPage, WithoutAStartUpFolderTheResetBoxIsDisabledAndOkLeavesTheShortcut) {
    ASSERT_TRUE(SHCreateShortcut(const_cast<LPWSTR>(kStartupLink), const_cast<LPWSTR>(u"\\kivra.exe")));
    SetStartupFolder(nullptr);
    RunSheet([&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        EXPECT_FALSE(Checked(page, IDC_LAUNCHATRESET));
        EXPECT_FALSE(Enabled(page, IDC_LAUNCHATRESET));
        EXPECT_EQ(BoxDuringOk(sheet), "<none>");
    });
    EXPECT_NE(GetFileAttributesW(kStartupLink), 0xFFFFFFFFu);
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(GeneralPage, AStartUpFolderLongerThan242CharactersDisablesTheResetBox) {
    for (int length : {242, 243}) {
        SCOPED_TRACE(length);
        // Two components, since a host file name may take at most 255 bytes.
        std::u16string tail(size_t(length - 122), u'b');
        std::u16string folder = u"\\" + std::u16string(120, u'a') + u"\\" + tail;
        ASSERT_EQ(folder.size(), size_t(length));
        MakeHostDir(std::string(120, 'a') + "/" + Narrow(tail));
        std::u16string link = folder + u"\\Orbilo.lnk";
        ASSERT_TRUE(SHCreateShortcut(const_cast<LPWSTR>(link.c_str()), const_cast<LPWSTR>(u"\\kivra.exe")));
        SetStartupFolder(folder.c_str());
        // The previous run's record of a found shortcut does not carry over.
        startupLinkFound = 0;
        RunSheet([&](HWND sheet) {
            HWND page = CurrentPage(sheet);
            bool fits = length == 242;
            EXPECT_EQ(Checked(page, IDC_LAUNCHATRESET), fits);
            EXPECT_EQ(Enabled(page, IDC_LAUNCHATRESET), fits);
            // Clearing the box deletes the shortcut in the folder that fits.
            if (fits) Click(page, IDC_LAUNCHATRESET);
            EXPECT_EQ(BoxDuringOk(sheet), "<none>");
        });
        EXPECT_EQ(GetFileAttributesW(link.c_str()) == 0xFFFFFFFFu, length == 242);
    }
}

}  // namespace
