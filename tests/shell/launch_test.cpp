// Starting programs: CreateProcessW, exit codes and reaping, and
// ShellExecuteEx of programs, shortcuts, documents and hostile names.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "device.h"
#include "device_fixture.h"

namespace {

// A program on the device that writes its arguments, one a line, and then
// its DEVICE_COMMAND_LINE to "<itself>.out".
const char kWriter[] =
    "#!/bin/sh\n"
    "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; printf 'LINE=%s\\n' \"$DEVICE_COMMAND_LINE\"; } > \"$0.out.tmp\"\n"
    "mv \"$0.out.tmp\" \"$0.out\"\n";

class ShellLaunchTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        InstallScript("Program Files/writer.exe", kWriter);
        // Run from a folder of our own, so that a stray "touch x" would show.
        char pattern[] = "/tmp/orbilo-cwd-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        workDir_ = pattern;
        ASSERT_EQ(chdir(workDir_.c_str()), 0);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(workDir_, ignored);
        DeviceTest::TearDown();
    }
    void InstallScript(const std::string& relative, const std::string& text) {
        WriteHostFile(relative, text);
        chmod(HostPath(relative).c_str(), 0755);
    }
    // Waits for the writer's output (it renames it into place when complete).
    std::string WaitForOutput(const std::string& relative) {
        std::string path = HostPath(relative + ".out");
        for (int i = 0; i < 500 && access(path.c_str(), F_OK) != 0; ++i) usleep(10000);
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void SetClass(const char16_t* key, const char16_t* value) {
        HKEY handle;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr), 0);
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD((std::char_traits<char16_t>::length(value) + 1) * 2));
        RegCloseKey(handle);
    }
    BOOL Open(const char16_t* file, const char16_t* parameters = nullptr, HANDLE* process = nullptr) {
        SHELLEXECUTEINFO info{};
        info.cbSize = sizeof info;
        info.fMask = process ? SEE_MASK_NOCLOSEPROCESS : 0;
        info.lpFile = file;
        info.lpParameters = parameters;
        info.nShow = 5;
        BOOL ok = ShellExecuteEx(&info);
        if (process) *process = info.hProcess;
        return ok;
    }
    std::string workDir_;
};

TEST_F(ShellLaunchTest, ProgramGetsItsArgumentsAndCommandLine) {
    HANDLE process = nullptr;
    ASSERT_TRUE(Open(u"\\program files\\WRITER.EXE", u"one \"two words\" th\\\"ree", &process));
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 99;
    ASSERT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(process);
    EXPECT_EQ(WaitForOutput("Program Files/writer.exe"), "one\ntwo words\nth\"ree\nLINE=one \"two words\" th\\\"ree\n");
}

TEST_F(ShellLaunchTest, ShortcutOpensItsTargetWithItsArguments) {
    WriteHostFile("Windows/Start Menu/Programs/Writer.lnk", "37#\"\\Program Files\\writer.exe\" -a \"b c\"\r\n");
    ASSERT_TRUE(Open(u"\\Windows\\Start Menu\\Programs\\Writer.lnk", u"extra"));
    EXPECT_EQ(WaitForOutput("Program Files/writer.exe"), "-a\nb c\nextra\nLINE=-a \"b c\" extra\n");
}

TEST_F(ShellLaunchTest, HostileNamesAreOpenedAndNothingElseRuns) {
    const std::string hostile = "$(touch x); rm -rf ~";
    // A shortcut with that name, pointing at a document with that name too.
    WriteHostFile("My Documents/" + hostile + ".txt", "text");
    WriteHostFile("Windows/Start Menu/Programs/" + hostile + ".lnk", "1#\"\\My Documents\\" + hostile + ".txt\"");
    SetClass(u".txt", u"txtfile");
    SetClass(u"txtfile\\Shell\\Open\\Command", u"\"\\Program Files\\writer.exe\" \"%1\"");

    std::u16string shortcut = u"\\Windows\\Start Menu\\Programs\\$(touch x); rm -rf ~.lnk";
    ASSERT_TRUE(Open(shortcut.c_str()));
    EXPECT_EQ(WaitForOutput("Program Files/writer.exe"),
              "\\My Documents\\" + hostile + ".txt\nLINE=\"\\My Documents\\" + hostile + ".txt\"\n");
    EXPECT_NE(access((workDir_ + "/x").c_str(), F_OK), 0);
    EXPECT_NE(access(HostPath("My Documents/x").c_str(), F_OK), 0);
    EXPECT_EQ(access(HostPath("My Documents/" + hostile + ".txt").c_str(), F_OK), 0);
}

TEST_F(ShellLaunchTest, DocumentsWithoutAssociationGoToTheHostOpener) {
    // A stand-in for the host's opener, first on PATH, that records its argument.
    std::string bin = workDir_ + "/bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << workDir_ << "/opened.tmp\"\nmv \""
                                     << workDir_ << "/opened.tmp\" \"" << workDir_ << "/opened\"\n";
    chmod((bin + "/xdg-open").c_str(), 0755);
    setenv("PATH", (bin + ":" + getenv("PATH")).c_str(), 1);
    WriteHostFile("My Documents/photo $(x).png", "png");

    std::string opened = workDir_ + "/opened";
    auto openedLine = [&] {
        for (int i = 0; i < 500 && access(opened.c_str(), F_OK) != 0; ++i) usleep(10000);
        std::ifstream in(opened);
        std::string line;
        std::getline(in, line);
        unlink(opened.c_str());
        return line;
    };
    ASSERT_TRUE(Open(u"\\My Documents\\PHOTO $(x).png"));
    EXPECT_EQ(openedLine(), HostPath("My Documents/photo $(x).png"));
    // A folder without an open command of its own goes there too.
    ASSERT_TRUE(Open(u"\\my documents"));
    EXPECT_EQ(openedLine(), DeviceDir() + "/fs/My Documents");
}

TEST_F(ShellLaunchTest, FailuresSayWhy) {
    WriteHostFile("Program Files/device.exe", "MZ not for this host");
    MakeHostDir("Windows");
    struct Case {
        const char16_t* file;
        DWORD error;
    } cases[] = {
        {u"\\Program Files\\missing.exe", ERROR_FILE_NOT_FOUND},
        {u"\\No Folder\\missing.exe", ERROR_PATH_NOT_FOUND},
        {u"no-such-program-anywhere", ERROR_FILE_NOT_FOUND},
        {u"\\Program Files\\device.exe", ERROR_BAD_FORMAT},
    };
    for (const Case& c : cases) {
        SHELLEXECUTEINFO info{};
        info.cbSize = sizeof info;
        info.lpFile = c.file;
        EXPECT_FALSE(ShellExecuteEx(&info));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A shortcut that leads to itself ends.
    WriteHostFile("Windows/loop.lnk", "15#\\Windows\\loop.lnk");
    EXPECT_FALSE(Open(u"\\Windows\\loop.lnk"));
}

TEST_F(ShellLaunchTest, ExitCodesAndStillActive) {
    InstallScript("Windows/gate.exe",
                  "#!/bin/sh\nwhile [ ! -e \"$0.go\" ]; do sleep 0.02; done\nexit 7\n");
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(u"\\Windows\\gate.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &info));
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_NE(info.dwProcessId, 0u);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), DWORD(WAIT_TIMEOUT));
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 259u);  // still active
    WriteHostFile("Windows/gate.exe.go", "");
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), DWORD(WAIT_OBJECT_0));
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(WaitForSingleObject(info.hThread, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), DWORD(WAIT_FAILED));

    // Host programs by bare name, from the host's PATH.
    ASSERT_TRUE(CreateProcessW(u"false", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    WaitForSingleObject(info.hProcess, INFINITE);
    GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 1u);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
}

TEST_F(ShellLaunchTest, BareNamesAreFoundInWindowsFirst) {
    InstallScript("Windows/peghelp.exe", kWriter);
    WCHAR topic[] = u"file:kivra.htm#Main_Contents";
    ASSERT_TRUE(CreateProcessW(u"peghelp.exe", topic, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(WaitForOutput("Windows/peghelp.exe"), "file:kivra.htm#Main_Contents\nLINE=file:kivra.htm#Main_Contents\n");
    // Without an application name the line's first word names the program.
    WCHAR line[] = u"\"\\Program Files\\writer.exe\" a  \"b\"";
    ASSERT_TRUE(CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(WaitForOutput("Program Files/writer.exe"), "a\nb\nLINE=a  \"b\"\n");
}

bool HasZombieChild() {
    DIR* proc = opendir("/proc");
    bool zombie = false;
    while (dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 2));
        char state;
        int parent;
        fields >> state >> parent;
        if (parent == getpid() && state == 'Z') zombie = true;
    }
    closedir(proc);
    return zombie;
}

TEST_F(ShellLaunchTest, ChildrenAreReapedWithoutBeingWaitedFor) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(CreateProcessW(u"true", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(u"true", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    CloseHandle(info.hProcess);  // closed before the child ends
    CloseHandle(info.hThread);
    bool zombie = true;
    for (int i = 0; i < 200 && zombie; ++i) {
        usleep(10000);
        zombie = HasZombieChild();
    }
    EXPECT_FALSE(zombie);
}

}  // namespace
