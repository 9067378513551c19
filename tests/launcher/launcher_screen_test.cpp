// The real kivra.exe on a private X server with the device shell: start-up
// and single instance, the menu raised by start, tap and hardware button,
// commands, reload, the WIS Bar cooperation and the start-up error boxes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "launcher_fixture.h"
#include "launcher_ids.h"
#include "screen_fixture.h"

namespace {

// Windows of a class on the device, as devctl lists them.
int CountWindows(const std::string& className) {
    std::string listing;
    RunProgram({std::string(ORBILO_BINARY_DIR) + "/bin/devctl", "windows"}, &listing);
    int count = 0;
    for (size_t at = 0; (at = listing.find("class=\"" + className + "\"", at)) != std::string::npos; ++at) ++count;
    return count;
}

int MenuHeight() {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(FindWindowW(u"Menu", nullptr), &r);
    return r.bottom - r.top;
}

}  // namespace

TEST_F(KivraScreenTest, AStartWithoutSwitchShowsTheMenuBelowTheTaskbarAndParksTheMainWindow) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(StartKivra(), nullptr);
    ASSERT_TRUE(WaitForMenu(true));
    RECT menu = ScreenRect(OpenMenu());
    EXPECT_EQ(menu.left, 0);
    EXPECT_EQ(menu.top, 26);
    HWND main = MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(TextOf(main), u"Orbilo");
    RECT parked = ScreenRect(main);
    EXPECT_EQ(parked.left, -30);
    EXPECT_EQ(parked.top, -30);
    EXPECT_EQ(parked.right - parked.left, 10);
    HWND button = StartButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetParent(button), taskbar_);
    RECT r = InTaskbar(button);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 25);
    EXPECT_EQ(r.bottom - r.top, 26);
    EXPECT_TRUE(IsWindowVisible(button));
    // Escape closes the menu; the main window is hidden again.
    Key("Escape");
    EXPECT_TRUE(WaitForMenu(false));
    EXPECT_TRUE(WaitFor(2000, [&] { return !IsWindowVisible(main); }));
}

TEST_F(KivraScreenTest, ASilentStartShowsNothingButHasReadTheTree) {
    ASSERT_NE(StartShell(), nullptr);
    WriteHostFile("Menu/One", "1");
    WriteHostFile("Menu/Two", "2");
    SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\Menu");
    ASSERT_NE(StartKivra("/s"), nullptr);
    ASSERT_TRUE(WaitFor(5000, [] { return StartButton() != nullptr && MainWindow() != nullptr; }));
    ASSERT_TRUE(LauncherCaughtUp());
    EXPECT_EQ(OpenMenu(), nullptr);
    // The folder changes after the start; the tree read at the start shows.
    WriteHostFile("Menu/Three", "3");
    WriteHostFile("Menu/Four", "4");
    Tap(12, 12);
    ASSERT_TRUE(WaitForMenu(true));
    int shown = MenuHeight();
    Key("Escape");
    ASSERT_TRUE(WaitForMenu(false));
    // Refresh reads the folder again: two more items. The tap reaches the
    // launcher after the command, through the same X server.
    PostMessageW(MainWindow(), WM_COMMAND, IDM_REFRESH, 0);
    Tap(12, 12);
    ASSERT_TRUE(WaitForMenu(true));
    EXPECT_GT(MenuHeight(), shown);
    Key("Escape");
}

TEST_F(KivraScreenTest, RefreshRescansTheSameFolderAndOnlyAReloadReadsTheSettings) {
    ASSERT_NE(StartShell(), nullptr);
    WriteHostFile("Menu/One", "1");
    WriteHostFile("Menu/Two", "2");
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) WriteHostFile(std::string("Other/") + name, "x");
    SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\Menu");
    ASSERT_NE(StartKivra("/s"), nullptr);
    ASSERT_TRUE(WaitFor(5000, [] { return MainWindow() != nullptr; }));
    auto shownHeight = [&] {
        PostMessageW(MainWindow(), WMU_SHOWMENU, 0, 0);
        if (!WaitForMenu(true)) return 0;
        int height = MenuHeight();
        Key("Escape");
        return WaitForMenu(false) ? height : 0;
    };
    int two = shownHeight();
    ASSERT_GT(two, 0);
    SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\Other");
    WriteHostFile("Menu/Three", "3");
    PostMessageW(MainWindow(), WM_COMMAND, IDM_REFRESH, 0);
    int three = shownHeight();  // the same folder, read again
    EXPECT_GT(three, two);
    PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);
    int six = shownHeight();  // the folder of the settings
    EXPECT_GT(six, three);
}

TEST_F(KivraScreenTest, ASecondStartRaisesTheMenuOfTheFirstUnlessSilentAndEndsWithZero) {
    ASSERT_NE(StartShell(), nullptr);
    BackgroundProgram* first = StartKivra("/s");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitFor(5000, [] { return MainWindow() != nullptr; }));
    EXPECT_EQ(RunKivra("/S"), 0);
    ASSERT_TRUE(LauncherCaughtUp());
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(RunKivra(""), 0);
    ASSERT_TRUE(WaitForMenu(true));
    DWORD owner = 0;
    GetWindowThreadProcessId(OpenMenu(), &owner);
    EXPECT_EQ(owner, (DWORD)first->Pid());
}

TEST_F(KivraScreenTest, OnlyASlashAndAnSAsTheFirstTwoCharactersMakeAStartSilent) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(StartKivra("/s"), nullptr);
    ASSERT_TRUE(WaitFor(5000, [] { return MainWindow() != nullptr; }));
    struct Case {
        const char* line;
        bool silent;
    } cases[] = {{"/silent", true}, {"/Sx", true}, {" /s", false}, {"-s", false}, {"s", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(RunKivra(c.line), 0) << c.line;
        if (c.silent) {
            ASSERT_TRUE(LauncherCaughtUp()) << c.line;
            EXPECT_EQ(OpenMenu(), nullptr) << c.line;
        } else {
            ASSERT_TRUE(WaitForMenu(true)) << c.line;  // the running launcher was asked
            Key("Escape");
            ASSERT_TRUE(WaitForMenu(false)) << c.line;
        }
    }
}

TEST_F(KivraScreenTest, ATapOnTheStartButtonAndTheHardwareButtonRaiseTheMenuButNeverTwo) {
    ASSERT_NE(StartShell(), nullptr);
    SetRegString(HKEY_LOCAL_MACHINE, u"Software\\Device\\Buttons", u"1", u"\\Program Files\\Orbilo\\kivra.exe");
    ASSERT_NE(StartKivra("/s"), nullptr);
    ASSERT_TRUE(WaitFor(5000, [&] {
        HWND button = StartButton();
        return button && IsWindowVisible(button) && InTaskbar(button).left == 0;
    }));
    Tap(12, 12);
    ASSERT_TRUE(WaitForMenu(true));
    Tap(200, 300);  // outside: closes without a command
    ASSERT_TRUE(WaitForMenu(false));

    ASSERT_EQ(PressButton(1), "hotkey");
    ASSERT_TRUE(WaitForMenu(true));
    // A second press while the menu is up opens no second menu: the tracked
    // one is replaced and its tracking ends.
    ASSERT_EQ(PressButton(1), "hotkey");
    EXPECT_TRUE(WaitForMenu(false));
    ASSERT_EQ(PressButton(1), "hotkey");
    EXPECT_TRUE(WaitForMenu(true));
}

TEST_F(KivraScreenTest, PickingAnItemStartsIt) {
    ASSERT_NE(StartShell(), nullptr);
    std::string output = DeviceDir() + "/started.txt";
    WriteHostFile("Menu/Writer", "#!/bin/sh\necho started >> '" + output + "'\n");
    chmod(HostPath("Menu/Writer").c_str(), 0755);
    SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\Menu");
    ASSERT_NE(StartKivra(), nullptr);
    ASSERT_TRUE(WaitForMenu(true));
    RECT menu = ScreenRect(OpenMenu());
    Tap(menu.left + 20, menu.top + 8);  // the first item
    EXPECT_TRUE(WaitForMenu(false));
    std::string text;
    WaitFor(5000, [&] {
        std::ifstream in(output);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
        return !text.empty();
    });
    EXPECT_EQ(text, "started\n");
}

TEST_F(KivraScreenTest, ExitFromTheFixedSubmenuEndsWithCodeZero) {
    ASSERT_NE(StartShell(), nullptr);
    BackgroundProgram* kivra = StartKivra();
    ASSERT_TRUE(WaitForMenu(true));
    Key("Up");      // wraps to the last item, "Orbilo"
    Key("Right");   // its submenu
    Key("Up");      // wraps to "Exit"
    Key("Return");
    EXPECT_EQ(kivra->Wait(10000), 0);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(StartButton(), nullptr);
}

TEST_F(KivraScreenTest, ReloadParksOrPlacesTheButtonAndCloseIfNoButtonEndsOnlyWithoutIt) {
    ASSERT_NE(StartShell(), nullptr);
    BackgroundProgram* kivra = StartKivra("/s");
    ASSERT_TRUE(WaitFor(5000, [] { return StartButton() != nullptr && MainWindow() != nullptr; }));
    PostMessageW(MainWindow(), WMU_CLOSEIFNOBUTTON, 0, 0);
    ASSERT_TRUE(LauncherCaughtUp());
    EXPECT_EQ(kivra->Wait(100), -1);  // the button is in use: it stays

    SetRegDword(HKEY_CURRENT_USER, SettingsKey, u"Start Button", 0);
    PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);
    EXPECT_TRUE(WaitFor(3000, [&] { return InTaskbar(StartButton()).left == -30; }));
    RECT parked = InTaskbar(StartButton());
    EXPECT_EQ(parked.top, -30);
    EXPECT_EQ(parked.right - parked.left, 10);

    SetRegDword(HKEY_CURRENT_USER, SettingsKey, u"Start Button", 1);
    PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);
    EXPECT_TRUE(WaitFor(3000, [&] { return InTaskbar(StartButton()).left == 0; }));

    SetRegDword(HKEY_CURRENT_USER, SettingsKey, u"Start Button", 0);
    PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);  // handled before the next, posted after it
    PostMessageW(MainWindow(), WMU_CLOSEIFNOBUTTON, 0, 0);
    EXPECT_EQ(kivra->Wait(5000), 0);
}

TEST_F(KivraScreenTest, AReloadWhileTheMenuIsOpenEndsTheTrackingAndThenReloads) {
    ASSERT_NE(StartShell(), nullptr);
    WriteHostFile("Menu/One", "1");
    SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\Menu");
    BackgroundProgram* kivra = StartKivra();
    ASSERT_TRUE(WaitForMenu(true));
    int before = MenuHeight();
    WriteHostFile("Menu/Two", "2");
    PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);
    EXPECT_TRUE(WaitForMenu(false));
    PostMessageW(MainWindow(), WMU_SHOWMENU, 0, 0);
    ASSERT_TRUE(WaitForMenu(true));
    EXPECT_GT(MenuHeight(), before);  // rescanned once the tracking had ended
    EXPECT_EQ(kivra->Wait(100), -1);  // and still running
}

TEST_F(KivraScreenTest, WithWisBarShowingItsLogoTheButtonShowsTheLogoCentredInTheBar) {
    ASSERT_NE(StartShell(), nullptr);
    WriteHostFile("wis/logo.bmp", MakeBmp(30, 20, 0x2040C0));
    WriteHostFile("wis/bg.bmp", MakeBmp(240, 26, 0x20A020));
    ASSERT_NE(StartWisBar("3 \\wis\\logo.bmp \\wis\\bg.bmp"), nullptr);
    ASSERT_NE(StartKivra("/s"), nullptr);
    ASSERT_TRUE(WaitFor(5000, [] { return StartButton() != nullptr; }));
    EXPECT_TRUE(WaitFor(3000, [&] { return InTaskbar(StartButton()).top == 3; }));
    RECT r = InTaskbar(StartButton());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 3);  // (26 - 20) / 2
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ(FindWindowW(u"Dialog", u"Orbilo"), nullptr);  // no warning
}

TEST_F(KivraScreenTest, AReloadFindsAWisBarThatStartedAfterTheLauncherAndLosesOneThatEnded) {
    ASSERT_NE(StartShell(), nullptr);
    WriteHostFile("wis/logo.bmp", MakeBmp(30, 20, 0x2040C0));
    ASSERT_NE(StartKivra("/s"), nullptr);
    ASSERT_TRUE(WaitFor(5000, [&] { return StartButton() && InTaskbar(StartButton()).right == 25; }));
    BackgroundProgram* wisBar = StartWisBar("2 \\wis\\logo.bmp -");
    ASSERT_NE(wisBar, nullptr);
    PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);
    EXPECT_TRUE(WaitFor(3000, [&] {
        RECT r = InTaskbar(StartButton());
        return r.top == 3 && r.right - r.left == 30;  // the logo, centred
    }));
    HWND bar = GetWindow(taskbar_, GW_CHILD);
    for (WCHAR name[32]; bar; bar = GetWindow(bar, GW_HWNDNEXT)) {
        if (GetClassNameW(bar, name, 32) && lstrcmpW(name, u"WisBarClass") == 0) break;
    }
    ASSERT_NE(bar, nullptr);
    PostMessageW(bar, WM_CLOSE, 0, 0);
    ASSERT_EQ(wisBar->Wait(5000), 0);  // WIS Bar has ended; its settings stay
    PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);
    EXPECT_TRUE(WaitFor(3000, [&] {
        RECT r = InTaskbar(StartButton());
        return r.top == 0 && r.right - r.left == 25;  // the own picture again
    }));
}

TEST_F(KivraScreenTest, WithWisBarHidingItsLogoAWarningComesAndTheOwnPictureShows) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(StartWisBar("0 - -"), nullptr);
    ASSERT_NE(StartKivra("/s"), nullptr);
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor(5000, [&] { return (box = FindWindowW(u"Dialog", u"Orbilo")) != nullptr; }));
    EXPECT_EQ(BoxText(box),
              u"WIS Bar Logo should be displayed to raise Orbilo.  Orbilo will use its own Logo instead.");
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitFor(3000, [] { return FindWindowW(u"Dialog", u"Orbilo") == nullptr; }));
    ASSERT_TRUE(WaitFor(3000, [&] { return StartButton() && IsWindowVisible(StartButton()); }));
    RECT r = InTaskbar(StartButton());
    EXPECT_EQ(r.top, 0);  // the own picture is 26 high
    EXPECT_EQ(r.right - r.left, 25);
    // The warning comes again with every reload.
    PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);
    EXPECT_TRUE(WaitFor(5000, [&] { return (box = FindWindowW(u"Dialog", u"Orbilo")) != nullptr; }));
    if (box) PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(KivraScreenTest, WithoutATaskbarTheMainWindowFailsWithExactlyTwoErrorBoxesAndCodeZero) {
    // No device shell: the start button has no parent, so the main window's
    // creation is refused.
    BackgroundProgram* kivra = StartKivra();
    ASSERT_NE(kivra, nullptr);
    std::u16string texts[2];
    for (std::u16string& text : texts) {
        HWND box = nullptr;
        ASSERT_TRUE(WaitFor(5000, [&] { return (box = FindWindowW(u"Dialog", u"Orbilo")) != nullptr; }));
        text = BoxText(box);
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(WaitFor(3000, [&] { return !IsWindow(box); }));
    }
    EXPECT_EQ(kivra->Wait(5000), 0);
    EXPECT_EQ(FindWindowW(u"Dialog", u"Orbilo"), nullptr);
    EXPECT_EQ(texts[0].rfind(u"Internal ErrorInitialization failed winmain.cpp: ", 0), 0u);
    EXPECT_EQ(texts[1].rfind(u"Internal ErrorInitialization failed winmain.cpp: ", 0), 0u);
    EXPECT_NE(texts[0], texts[1]);  // each names its own line
}

TEST_F(KivraScreenTest, TheHotkeyFollowsTheButtonAssignment) {
    ASSERT_NE(StartShell(), nullptr);
    LPCWSTR buttons = u"Software\\Device\\Buttons";
    SetRegString(HKEY_LOCAL_MACHINE, buttons, u"1", u"\\Program Files\\Orbilo\\kivra.exe");
    ASSERT_NE(StartKivra("/s"), nullptr);
    ASSERT_TRUE(WaitFor(5000, [] { return PressButton(1) == "hotkey"; }));
    ASSERT_TRUE(WaitForMenu(true));
    Key("Escape");
    ASSERT_TRUE(WaitForMenu(false));

    // The button goes to another program: the launcher lets its hotkey go
    // (before it takes the new one) and takes button 2's.
    SetRegString(HKEY_LOCAL_MACHINE, buttons, u"1", u"\\Windows\\other.exe");
    SetRegString(HKEY_LOCAL_MACHINE, buttons, u"2", u"\\Program Files\\Orbilo\\kivra.exe");
    PostMessageW(MainWindow(), WM_SETTINGCHANGE, SPI_APPBUTTONCHANGE, 0);
    ASSERT_TRUE(WaitFor(3000, [] { return PressButton(2) == "hotkey"; }));
    EXPECT_TRUE(WaitForMenu(true));
    Key("Escape");
    ASSERT_TRUE(WaitForMenu(false));
    EXPECT_NE(PressButton(1), "hotkey");  // the missing other.exe is tried, in vain
    // Another wParam changes nothing. The menu that a press raises after it
    // shows that the launcher has seen the change.
    DeleteRegValue(HKEY_LOCAL_MACHINE, buttons, u"2");
    PostMessageW(MainWindow(), WM_SETTINGCHANGE, 0, 0);
    ASSERT_EQ(PressButton(2), "hotkey");
    ASSERT_TRUE(WaitForMenu(true));
    Key("Escape");
    ASSERT_TRUE(WaitForMenu(false));
    EXPECT_EQ(PressButton(2), "hotkey");
}

TEST_F(KivraScreenTest, SettingsStartsKivsetBesideTheLauncherOrSaysAComponentIsMissing) {
    ASSERT_NE(StartShell(), nullptr);
    // The launcher installed on the device, and a stand-in settings program
    // beside it that leaves a mark.
    std::string folder = "Program Files/Orbilo/";
    MakeHostDir(folder);
    {
        std::ifstream in(KIVRA_PROGRAM, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        WriteHostFile(folder + "kivra.exe", bytes.str());
        chmod(HostPath(folder + "kivra.exe").c_str(), 0755);
    }
    std::string mark = DeviceDir() + "/kivset-ran";
    WriteHostFile(folder + "kivset.exe", "#!/bin/sh\ntouch '" + mark + "'\n");
    chmod(HostPath(folder + "kivset.exe").c_str(), 0755);

    programs_.push_back(std::make_unique<BackgroundProgram>());
    ASSERT_TRUE(programs_.back()->Start({HostPath(folder + "kivra.exe"), "/s"}));
    ASSERT_TRUE(WaitFor(5000, [] { return MainWindow() != nullptr; }));
    PostMessageW(MainWindow(), WM_COMMAND, IDM_SETTINGS, 0);
    EXPECT_TRUE(WaitFor(5000, [&] { return access(mark.c_str(), F_OK) == 0; }));

    unlink(HostPath(folder + "kivset.exe").c_str());
    PostMessageW(MainWindow(), WM_COMMAND, IDM_SETTINGS, 0);
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor(5000, [&] { return (box = FindWindowW(u"Dialog", u"Orbilo")) != nullptr; }));
    EXPECT_EQ(BoxText(box), u"A component of Orbilo is not found.  Reinstall Orbilo.");
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
}

// The launcher's open warning box, once there is one, or none.
HWND WaitForWarning() {
    HWND box = nullptr;
    WaitFor(5000, [&] { return (box = FindWindowW(u"Dialog", u"Orbilo")) != nullptr; });
    return box;
}

// Enter on the box, and the box gone.
bool Dismiss(HWND box) {
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    return WaitFor(3000, [&] { return !IsWindow(box); });
}

// A reload asked for while a warning box is open (a reload's or the
// start-up's) is not run inside the box's loop but after it: one box at a
// time, and the pictures the reload loads are the ones kept.
TEST_F(KivraScreenTest, AReloadAskedForDuringAWarningRunsAfterIt) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(StartWisBar("0 - -"), nullptr);
    for (bool atStartUp : {false, true}) {
        SCOPED_TRACE(atStartUp ? "the start-up's warning" : "a reload's warning");
        BackgroundProgram* kivra = StartKivra("/s");
        HWND box = WaitForWarning();  // at start-up
        ASSERT_NE(box, nullptr);
        if (!atStartUp) {
            ASSERT_TRUE(Dismiss(box));
            PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);
            ASSERT_NE(box = WaitForWarning(), nullptr);  // the first reload's warning
        }
        ASSERT_TRUE(WaitFor(5000, [] { return MainWindow() != nullptr; }));
        PostMessageW(MainWindow(), WMU_RELOAD, 0, 0);  // arrives inside its loop
        ASSERT_TRUE(LauncherCaughtUp());
        EXPECT_EQ(CountWindows("Dialog"), 1);  // not a second box inside the first
        ASSERT_TRUE(Dismiss(box));
        ASSERT_NE(box = WaitForWarning(), nullptr);  // the reload asked for, after the first box
        ASSERT_TRUE(Dismiss(box));
        ASSERT_TRUE(LauncherCaughtUp());
        EXPECT_EQ(FindWindowW(u"Dialog", u"Orbilo"), nullptr);
        EXPECT_EQ(kivra->Wait(100), -1);  // still running
        ASSERT_TRUE(WaitFor(3000, [] { return StartButton() && IsWindowVisible(StartButton()); }));
        EXPECT_EQ(InTaskbar(StartButton()).right, 25);  // the own picture
        PostMessageW(MainWindow(), WM_CLOSE, 0, 0);  // the next round starts the launcher again
        EXPECT_NE(kivra->Wait(5000), -1);
    }
}

// The default picture is copied opaque: what lies around the orb must be
// the taskbar's own colour, or a square of another colour shows.
TEST_F(KivraScreenTest, TheDefaultButtonPictureBlendsIntoTheTaskbar) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(StartKivra("/s"), nullptr);
    ASSERT_TRUE(WaitFor(5000, [] { return StartButton() && IsWindowVisible(StartButton()); }));
    ASSERT_EQ(InTaskbar(StartButton()).right, 25);
    MakeHostDir("Temp");
    const std::string shot = HostPath("Temp/button.png");
    auto pixel = [&](int x, int y) {
        std::string hex;
        RunProgram({"/usr/bin/convert", shot, "-format", "%[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]",
                    "info:"},
                   &hex);
        return hex;
    };
    const std::string taskbar = "000080";
    ASSERT_TRUE(WaitFor(5000, [&] {  // once the button has been painted: its white cross at the centre
        RunProgram({std::string(ORBILO_BINARY_DIR) + "/bin/devctl", "screenshot", shot});
        return pixel(12, 13) == "FFFFFF";
    }));
    EXPECT_EQ(pixel(30, 13), taskbar);  // the bar beside the button
    for (auto [x, y] : {std::pair{0, 0}, {24, 0}, {0, 25}, {24, 25}, {2, 2}})
        EXPECT_EQ(pixel(x, y), taskbar) << x << "," << y;
}
