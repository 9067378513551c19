// A new device: the Pocket PC folders and a Programs folder made from the
// host's desktop entries.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "device.h"
#include "device_fixture.h"
#include "gdi/system_image_list.h"

namespace {

class NewDeviceTest : public DeviceTest {
protected:
    void Entry(const std::string& file, const std::string& text) {
        std::ofstream(apps_ + "/" + file) << "[Desktop Entry]\nType=Application\n" << text;
    }
    std::string apps_;
};

TEST_F(NewDeviceTest, ProgramsFolderHoldsTheHostsPrograms) {
    std::string share = DeviceDir() + "-share";
    apps_ = share + "/applications";
    std::filesystem::create_directories(apps_);
    setenv("XDG_DATA_DIRS", share.c_str(), 1);
    Entry("a.desktop", "Name=Shell Tool\nExec=sh -c \"echo hi\" %U\nIcon=utilities-terminal\nCategories=GTK;Utility;\n");
    Entry("b.desktop", "Name=Solitaire: Deluxe\nExec=/bin/true --play %f\nCategories=Game;CardGame;\n");
    Entry("c.desktop", "Name=Hidden\nExec=true\nNoDisplay=true\n");
    Entry("d.desktop", "Name=Console\nExec=true\nTerminal=true\n");
    Entry("e.desktop", "Name=Missing\nExec=no-such-program-here\n");
    Entry("f.desktop", "Name=Plain\nExec=true\n");
    std::ofstream(apps_ + "/g.desktop") << "[Desktop Entry]\nType=Link\nName=Web\nURL=http://x\n";

    // The first use of the device makes it.
    EXPECT_EQ(GetFileAttributesW(u"\\Windows\\StartUp"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    struct Case {
        const char16_t* shortcut;
        const char16_t* target;
    } cases[] = {
        {u"\\Windows\\Start Menu\\Programs\\Accessories\\Shell Tool.lnk", u"\"sh\" -c \"echo hi\""},
        {u"\\Windows\\Start Menu\\Programs\\Games\\Solitaire- Deluxe.lnk", u"\"true\" --play"},
        {u"\\Windows\\Start Menu\\Programs\\Other\\Plain.lnk", u"\"true\""},
    };
    for (const Case& c : cases) {
        WCHAR target[MAX_PATH];
        ASSERT_TRUE(SHGetShortcutTarget(c.shortcut, target, MAX_PATH));
        EXPECT_EQ(std::u16string(target), c.target);
    }
    WIN32_FIND_DATAW data;
    int files = 0;
    for (const char16_t* folder : {u"\\Windows\\Start Menu\\Programs\\Accessories\\*", u"\\Windows\\Start Menu\\Programs\\Games\\*",
                                   u"\\Windows\\Start Menu\\Programs\\Other\\*"}) {
        HANDLE find = FindFirstFileW(folder, &data);
        ASSERT_NE(find, INVALID_HANDLE_VALUE);
        do ++files;
        while (FindNextFileW(find, &data));
        FindClose(find);
    }
    EXPECT_EQ(files, 3);  // nothing hidden, for a terminal, or missing
    // A shortcut to a host program shows the icon its desktop entry names.
    SHFILEINFO icon{};
    ASSERT_NE(SHGetFileInfo(u"\\Windows\\Start Menu\\Programs\\Accessories\\Shell Tool.lnk", 0, &icon, sizeof icon,
                            SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
              0u);
    const char* names[] = {"utilities-terminal", "application-x-executable"};
    EXPECT_EQ(icon.iIcon, SystemImageListIndex(names, 2));
    // The launcher's shortcut to a host program runs it.
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = u"\\Windows\\Start Menu\\Programs\\Games\\Solitaire- Deluxe.lnk";
    ASSERT_TRUE(ShellExecuteEx(&info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 9;
    GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(info.hProcess);
    std::filesystem::remove_all(share);
}

}  // namespace
