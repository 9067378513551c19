// A new device: the Pocket PC folders, the common document types, and a
// Programs folder made from the host's desktop entries.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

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

// Many host programs, so that making a device takes long enough to be
// interrupted; the same menu for every device made from them.
class FirstStartTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        share_ = DeviceDir() + "-share";
        std::filesystem::create_directories(share_ + "/applications");
        setenv("XDG_DATA_DIRS", share_.c_str(), 1);
        const char* categories[] = {"Utility;", "Game;", "Graphics;", ""};
        for (int i = 0; i < 300; ++i)
            std::ofstream(share_ + "/applications/p" + std::to_string(i) + ".desktop")
                << "[Desktop Entry]\nType=Application\nName=Program " << i << "\nExec=true\nCategories="
                << categories[i % 4] << "\n";
        reference_ = Menu(Fresh("reference"));
        ASSERT_NE(reference_.find("Program 299"), std::string::npos);
    }
    void TearDown() override {
        std::filesystem::remove_all(share_);
        DeviceTest::TearDown();
    }
    std::string Fresh(const std::string& name) const { return DeviceDir() + "-" + name; }
    // A process that makes the device on its first use and prints its menu.
    static pid_t StartMenuTree(const std::string& device, const std::string& output) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string program = std::string(ORBILO_BINARY_DIR) + "/bin/menutree";
        char* argv[] = {program.data(), const_cast<char*>("--device"), const_cast<char*>(device.c_str()), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static std::string Menu(const std::string& device) {
        std::string listing;
        RunProgram({std::string(ORBILO_BINARY_DIR) + "/bin/menutree", "--device", device}, &listing);
        return listing;
    }
    // The files below a device's Programs folder, as host paths relative to it.
    static std::set<std::string> ProgramsTree(const std::string& device) {
        std::set<std::string> files;
        std::string programs = device + "/fs/Windows/Start Menu/Programs";
        std::error_code ignored;
        for (auto& entry : std::filesystem::recursive_directory_iterator(programs, ignored))
            files.insert(entry.path().string().substr(programs.size()));
        return files;
    }
    static bool HasScratch(const std::string& device) {
        std::error_code ignored;
        for (auto& entry : std::filesystem::directory_iterator(device, ignored))
            if (entry.path().filename().string().rfind(".fs-new-", 0) == 0) return true;
        return false;
    }
    std::string share_;
    std::string reference_;
};

TEST_F(FirstStartTest, AFirstStartKilledAtAnyMomentLeavesNoHalfDeviceAndTheNextCompletesIt) {
    const std::set<std::string> complete = ProgramsTree(Fresh("reference"));
    for (int delayUs : {0, 1000, 3000, 6000, 10000, 20000, 40000}) {
        SCOPED_TRACE(delayUs);
        const std::string device = Fresh("killed-" + std::to_string(delayUs));
        pid_t pid = StartMenuTree(device, "/dev/null");
        ASSERT_GT(pid, 0);
        // From the moment it begins on the device, then a while more.
        for (int i = 0; i < 20000 && !HasScratch(device) && !std::filesystem::exists(device + "/fs"); ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            usleep(100);
        }
        if (pid > 0) {
            usleep(useconds_t(delayUs));
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        // The device is there whole or not at all...
        if (std::filesystem::exists(device + "/fs")) {
            EXPECT_EQ(ProgramsTree(device), complete);
        }
        // ...and the next start finishes the job, leaving no scratch behind.
        EXPECT_EQ(Menu(device), reference_);
        EXPECT_EQ(ProgramsTree(device), complete);
        EXPECT_FALSE(HasScratch(device));
    }
}

TEST_F(FirstStartTest, ProcessesStartedTogetherAllSeeACompleteDevice) {
    const std::string device = Fresh("together");
    std::vector<pid_t> pids;
    for (int i = 0; i < 4; ++i) pids.push_back(StartMenuTree(device, device + "-out" + std::to_string(i)));
    for (size_t i = 0; i < pids.size(); ++i) {
        ASSERT_GT(pids[i], 0);
        int status = 0;
        waitpid(pids[i], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << i;
        std::stringstream listing;
        listing << std::ifstream(device + "-out" + std::to_string(i)).rdbuf();
        EXPECT_EQ(listing.str(), reference_) << "process " << i;
    }
    EXPECT_FALSE(HasScratch(device));
}

// Documents on a new device show as the device shows them: their names
// without the extensions of its common types, the types' names, theme icons.
TEST_F(NewDeviceTest, ANewDeviceKnowsItsCommonDocumentTypes) {
    ASSERT_EQ(GetFileAttributesW(u"\\My Documents"), DWORD(FILE_ATTRIBUTE_DIRECTORY));  // makes the device
    struct Case {
        const char* file;
        const char16_t* shown;
        const char16_t* type;
        const char* icon;
    } cases[] = {
        {"Notes.txt", u"Notes", u"Text Document", "text-x-generic"},
        {"Paint.bmp", u"Paint", u"Bitmap Image", "image-x-generic"},
        {"Photo.JPG", u"Photo", u"JPEG Image", "image-x-generic"},
        {"Home.htm", u"Home", u"HTML Document", "text-html"},
        {"Alarm.wav", u"Alarm", u"Wave Sound", "audio-x-generic"},
        {"Clip.avi", u"Clip", u"Video Clip", "video-x-generic"},
        {"Letter.doc", u"Letter", u"Document", "x-office-document"},
        {"Sums.xls", u"Sums", u"Spreadsheet", "x-office-spreadsheet"},
        {"Backup.zip", u"Backup", u"ZIP Archive", "package-x-generic"},
        {"setup.sh", u"setup.sh", u"SH File", "text-x-script"},  // no type of the device: shown whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteHostFile(std::string("My Documents/") + c.file, "x");
        std::u16string path = u"\\My Documents\\";
        for (const char* p = c.file; *p; ++p) path += char16_t(*p);
        SHFILEINFO info{};
        ASSERT_NE(SHGetFileInfo(path.c_str(), 0, &info, sizeof info,
                                SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
                  0u);
        EXPECT_EQ(std::u16string(info.szDisplayName), c.shown);
        EXPECT_EQ(std::u16string(info.szTypeName), c.type);
        const char* names[] = {c.icon, "text-x-generic"};
        EXPECT_EQ(info.iIcon, SystemImageListIndex(names, 2));
    }
}

// A registered type has no open command of its own: the host's opener gets
// the document, by its host path.
TEST_F(NewDeviceTest, ANewDevicesDocumentsOpenWithTheHostsOwnHandler) {
    ASSERT_EQ(GetFileAttributesW(u"\\My Documents"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"txtfile\\Shell\\Open\\Command", 0, KEY_QUERY_VALUE, &key),
              ERROR_FILE_NOT_FOUND);
    const std::string bin = DeviceDir() + "-bin", opened = bin + "/opened";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << opened << ".tmp\"\nmv \"" << opened
                                     << ".tmp\" \"" << opened << "\"\n";
    chmod((bin + "/xdg-open").c_str(), 0755);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    WriteHostFile("My Documents/Notes.txt", "notes");
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.lpFile = u"\\My Documents\\Notes.txt";
    EXPECT_TRUE(ShellExecuteEx(&info));
    for (int i = 0; i < 500 && access(opened.c_str(), F_OK) != 0; ++i) usleep(10000);
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, HostPath("My Documents/Notes.txt"));
    setenv("PATH", path.c_str(), 1);
    std::filesystem::remove_all(bin);
}

}  // namespace
