// The two browse buttons: what the file dialog is asked (through a stand-in
// for the optional library "qpickdlg.dll" that logs its record), what a
// choice or a cancel does to the edit box, and one run of the platform's own
// dialog.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <vector>

#include "settings_fixture.h"

namespace {

using Record = std::map<std::string, std::string>;

std::string Hex(const void* pointer) {
    char text[32];
    snprintf(text, sizeof text, "%p", pointer);
    return text;
}

class Browse : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        logPath_ = DeviceDir() + "/../qpick.log";
        setenv("QPICK_LOG", logPath_.c_str(), 1);
        unsetenv("QPICK_CHOOSE");
    }
    void TearDown() override {
        unsetenv("QPICK_LOG");
        unsetenv("QPICK_CHOOSE");
        SettingsTest::TearDown();
    }
    void InstallPicker() {
        std::string bytes = ReadHostFile(QPICK_LIBRARY);
        ASSERT_FALSE(bytes.empty());
        WriteHostFile("Windows/qpickdlg.dll", bytes);
    }
    // The records the picker was given, in order.
    std::vector<Record> Calls() {
        std::vector<Record> calls;
        std::ifstream in(logPath_);
        Record current;
        for (std::string line; std::getline(in, line);) {
            if (line == "end") {
                calls.push_back(current);
                current.clear();
                continue;
            }
            size_t equals = line.find('=');
            if (equals != std::string::npos) current[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return calls;
    }

    std::string logPath_;
};

TEST_F(Browse, TheFolderDialogStartsFromTheStoredFolderAndFillsTheBox) {
    InstallPicker();
    WriteString(u"Menu Folder", u"\\Stored");
    std::string page;
    RunSheet([&](HWND sheet) {
        HWND general = CurrentPage(sheet);
        page = Hex(general);
        SetText(general, IDC_MENUFOLDER, u"\\Typed");
        // Cancelled: the typed text stays.
        Click(general, IDC_BROWSEFOLDER);
        EXPECT_EQ(Text(general, IDC_MENUFOLDER), u"\\Typed");
        setenv("QPICK_CHOOSE", "\\Chosen", 1);
        Click(general, IDC_BROWSEFOLDER);
        EXPECT_EQ(Text(general, IDC_MENUFOLDER), u"\\Chosen");
        PressOk(sheet);
    });
    std::vector<Record> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const Record& call : calls) {
        EXPECT_EQ(call.at("mode"), "0");
        EXPECT_EQ(call.at("size"), "76");
        EXPECT_EQ(call.at("owner"), page);
        EXPECT_EQ(call.at("instance"), Hex(g_app.hInstance));
        EXPECT_EQ(call.at("flags"), "0x501004");
        EXPECT_EQ(call.at("maxfile"), "260");
        EXPECT_EQ(call.at("file"), "\\Stored");
        EXPECT_EQ(call.at("title"), "Custom menu folder");
        // The program's own strings have no folder filter.
        EXPECT_EQ(call.at("filter"), "");
    }
    std::u16string stored;
    ASSERT_TRUE(ReadString(u"Menu Folder", &stored));
    EXPECT_EQ(stored, u"\\Chosen");
}

TEST_F(Browse, TheBitmapDialogStartsEmptyWithTheFilterLoadedOnce) {
    InstallPicker();
    WriteString(u"Start Button Bitmap", u"\\old.bmp");
    setenv("QPICK_CHOOSE", "\\My Documents\\new.bmp", 1);
    std::string page;
    RunSheet([&](HWND sheet) {
        HWND blenk = ShowPage(sheet, 1);
        page = Hex(blenk);
        Click(blenk, IDC_BROWSESKIN);
        EXPECT_EQ(Text(blenk, IDC_SKINPATH), u"\\My Documents\\new.bmp");
        // Another resource module from here on: the title is loaded anew for
        // every browse, the filter list only the first time.
        UseResourceLibrary(SAMPLE_LIBRARY);
        Click(blenk, IDC_BROWSESKIN);
        PressOk(sheet);
    });
    std::vector<Record> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const Record& call : calls) {
        EXPECT_EQ(call.at("mode"), "0");
        EXPECT_EQ(call.at("owner"), page);
        EXPECT_EQ(call.at("instance"), Hex(g_app.hInstance));
        EXPECT_EQ(call.at("maxfile"), "260");
        EXPECT_EQ(call.at("flags"), "0x101004");
        EXPECT_EQ(call.at("size"), "76");
        EXPECT_EQ(call.at("file"), "");
        EXPECT_EQ(call.at("filter"), "BMP file|*.bmp|All|*.*|");
    }
    EXPECT_EQ(calls[0].at("title"), "External skin");
    EXPECT_EQ(calls[1].at("title"), "Externes Bild");
    std::u16string stored;
    ASSERT_TRUE(ReadString(u"Start Button Bitmap", &stored));
    EXPECT_EQ(stored, u"\\My Documents\\new.bmp");
    EXPECT_EQ(Reloads(), 1);
}

TEST_F(Browse, ALibraryWithoutTheBitmapFilterGivesAnEmptyFilter) {
    InstallPicker();
    UseResourceLibrary(BARE_LIBRARY);
    RunSheet([&](HWND sheet) {
        HWND blenk = ShowPage(sheet, 1);
        Click(blenk, IDC_USESKIN);
        Click(blenk, IDC_BROWSESKIN);
        PressCancel(sheet);
    });
    std::vector<Record> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].at("filter"), "");
    // Its own title missing too, the dialog keeps the program's.
    EXPECT_EQ(calls[0].at("title"), "External skin");
}

TEST_F(Browse, AResourceLibraryGivesTheDialogsTheirTitlesAndTheFolderFilter) {
    InstallPicker();
    UseResourceLibrary(SAMPLE_LIBRARY);
    RunSheet([&](HWND sheet) {
        HWND general = CurrentPage(sheet);
        Click(general, IDC_USECUSTOMFOLDER);
        Click(general, IDC_BROWSEFOLDER);
        Click(general, IDC_BROWSEFOLDER);
        HWND blenk = ShowPage(sheet, 1);
        Click(blenk, IDC_USESKIN);
        Click(blenk, IDC_BROWSESKIN);
        PressCancel(sheet);
    });
    std::vector<Record> calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].at("title"), "Eigener Menüordner");
    EXPECT_EQ(calls[0].at("filter"), "Ordner|*.*|");
    EXPECT_EQ(calls[1].at("filter"), "Ordner|*.*|");
    EXPECT_EQ(calls[2].at("title"), "Externes Bild");
    EXPECT_EQ(calls[2].at("filter"), "BMP-Datei|*.bmp|Alle|*.*|");
}

TEST_F(Browse, ThePlatformsDialogPicksTheBitmapWhenNoLibraryIsThere) {
    WriteHostFile("My Documents/skin.bmp", "BM");
    std::u16string title;
    RunSheet([&](HWND sheet) {
        HWND blenk = ShowPage(sheet, 1);
        Click(blenk, IDC_USESKIN);
        // Cancelled first, then the file typed into the dialog's name box.
        Later([&] {
            HWND dialog = FindWindowW(u"Dialog", u"External skin");
            ASSERT_NE(dialog, nullptr);
            PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        Click(blenk, IDC_BROWSESKIN);
        EXPECT_EQ(Text(blenk, IDC_SKINPATH), u"");
        Later([&] {
            HWND dialog = FindWindowW(u"Dialog", u"External skin");
            ASSERT_NE(dialog, nullptr);
            HWND name = nullptr;
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                WCHAR cls[16] = {0};
                GetClassNameW(child, cls, 16);
                if (lstrcmpiW(cls, u"EDIT") == 0) name = child;
            }
            ASSERT_NE(name, nullptr);
            SetWindowTextW(name, u"\\My Documents\\skin.bmp");
            PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
        });
        Click(blenk, IDC_BROWSESKIN);
        EXPECT_EQ(Text(blenk, IDC_SKINPATH), u"\\My Documents\\skin.bmp");
        PressCancel(sheet);
    });
}

// A stored menu folder that has since gone: the dialog opens at its nearest
// parent with nothing in the name box, so OK takes that folder at once.
TEST_F(Browse, TheFolderDialogOnAFolderThatIsGoneOpensAtItsParent) {
    MakeHostDir("Menus");
    WriteString(u"Menu Folder", u"\\Menus\\Gone");
    std::u16string nameBox = u"<no dialog>";
    RunSheet([&](HWND sheet) {
        HWND general = CurrentPage(sheet);
        Later([&] {
            HWND dialog = FindWindowW(u"Dialog", u"Custom menu folder");
            ASSERT_NE(dialog, nullptr);
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                WCHAR cls[16] = {0}, text[MAX_PATH] = {0};
                GetClassNameW(child, cls, 16);
                GetWindowTextW(child, text, MAX_PATH);
                if (lstrcmpiW(cls, u"EDIT") == 0) nameBox = text;
            }
            // A name left in the box would be refused: cancel rather than wait on that box.
            PostMessageW(dialog, WM_KEYDOWN, nameBox.empty() ? VK_RETURN : VK_ESCAPE, 0);
        });
        Click(general, IDC_BROWSEFOLDER);
        EXPECT_EQ(Text(general, IDC_MENUFOLDER), u"\\Menus");
        PressCancel(sheet);
    });
    EXPECT_EQ(nameBox, u"");
}

}  // namespace
