// The shell and platform helpers on a fresh device: special folders,
// file-name parts, the help viewer, the hardware-button binding and the
// platform type.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "appstate.h"
#include "device.h"
#include "device_fixture.h"
#include "shellhelpers.h"
#include "utf8.h"

namespace {

class ShellHelpersTest : public DeviceTest {
protected:
    void TearDown() override {
        UnbindAppKeyAssoc();
        DeviceTest::TearDown();
    }
};

TEST_F(ShellHelpersTest, FileNamePartFollowsTheLastBackslashOrColon) {
    struct Case {
        const char16_t* path;
        const char16_t* part;
    } cases[] = {
        {u"\\Program Files\\Orbilo\\kivra.exe", u"kivra.exe"},
        {u"kivra.exe", u"kivra.exe"},
        {u"\\Windows\\", u""},
        {u"", u""},
        {u"A:kivra.exe", u"kivra.exe"},
        {u"\\a:b\\c:d", u"d"},
        {u"\\", u""},
    };
    for (const Case& c : cases) {
        WCHAR path[MAX_PATH];
        lstrcpyW(path, c.path);
        LPWSTR part = GetFileNamePart(path);
        EXPECT_GE(part, path);
        EXPECT_LE(part, path + lstrlenW(path));
        EXPECT_EQ(std::u16string(part), std::u16string(c.part)) << Narrow(c.path);
    }
}

TEST_F(ShellHelpersTest, SpecialFoldersArePocketPcFolders) {
    WCHAR path[MAX_PATH];
    ASSERT_EQ(GetSpecialFolderPath(nullptr, CSIDL_PROGRAMS, path), 1);
    EXPECT_EQ(Narrow(path), "\\Windows\\Start Menu\\Programs");
    ASSERT_EQ(GetSpecialFolderPath(nullptr, CSIDL_STARTUP, path), 1);
    EXPECT_EQ(Narrow(path), "\\Windows\\StartUp");
    EXPECT_EQ(GetSpecialFolderPath(nullptr, 0x7777, path), 0);
}

TEST_F(ShellHelpersTest, HardwareButtonComesFromTheBoundLibrary) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Device\\Buttons", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              0);
    const WCHAR program[] = u"\\Program Files\\Orbilo\\kivra.exe";
    ASSERT_EQ(RegSetValueExW(key, u"3", 0, REG_SZ, (const BYTE*)program, sizeof(program)), 0);
    RegCloseKey(key);

    EXPECT_EQ(QueryAppKey(u"kivra.exe"), 0) << "nothing bound yet";
    ASSERT_TRUE(BindAppKeyAssoc());
    EXPECT_EQ(QueryAppKey(u"kivra.exe"), 0xC3);
    EXPECT_EQ(QueryAppKey(u"kivset.exe"), 0);
    UnbindAppKeyAssoc();
    EXPECT_EQ(QueryAppKey(u"kivra.exe"), 0) << "after the binding was released";
    UnbindAppKeyAssoc();
    EXPECT_EQ(QueryAppKey(u"kivra.exe"), 0);
}

TEST_F(ShellHelpersTest, SwitchedOffLibraryLeavesNoButton) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Platform\\Disabled Libraries", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              0);
    DWORD one = 1;
    ASSERT_EQ(RegSetValueExW(key, u"aygshell.dll", 0, REG_DWORD, (const BYTE*)&one, sizeof(one)), 0);
    RegCloseKey(key);
    EXPECT_FALSE(BindAppKeyAssoc());
    EXPECT_EQ(QueryAppKey(u"kivra.exe"), 0);
    UnbindAppKeyAssoc();
}

TEST_F(ShellHelpersTest, PlatformTypeIsExactlyOneOfTwoNames) {
    EXPECT_EQ(GetPlatformType(), 2) << "a new device is a PocketPC";
    struct Case {
        const char16_t* type;
        int expected;
    } cases[] = {
        {u"PocketPC", 2}, {u"Palm PC2", 0}, {u"pocketpc", -1}, {u"POCKETPC", -1},
        {u"Palm PC", -1}, {u"PocketPC ", -1}, {u"Smartphone", -1}, {u"", -1},
    };
    for (const Case& c : cases) {
        std::u16string type(c.type);
        ASSERT_EQ(SetRegString(HKEY_LOCAL_MACHINE, u"System\\Platform", u"Type", type.c_str()), 0);
        EXPECT_EQ(GetPlatformType(), c.expected) << Narrow(type);
    }
}

TEST_F(ShellHelpersTest, HelpViewerGetsTheTopicAsItsCommandLine) {
    EXPECT_FALSE(ShowHelp(u"file:kivra.htm#general")) << "no viewer on the device yet";
    std::string output = HostPath("help.txt");
    WriteHostFile("Windows/peghelp.exe",
                  "#!/bin/sh\nprintf '%s|%s\\n' \"$DEVICE_COMMAND_LINE\" \"$#\" > '" + output + "'\n");
    chmod(HostPath("Windows/peghelp.exe").c_str(), 0755);
    EXPECT_TRUE(ShowHelp(u"file:kivra.htm#general"));
    std::string text;
    for (int i = 0; i < 100 && text.empty(); ++i) {
        std::ifstream in(output);
        std::stringstream read;
        read << in.rdbuf();
        text = read.str();
        if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(text, "file:kivra.htm#general|1\n");
}

}  // namespace
