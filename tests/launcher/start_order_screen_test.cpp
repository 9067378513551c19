// The launcher's start in its order, on its one thread: a second launcher
// ends at its single-instance test before it reads anything of the menu
// folder, and the scan of a starting launcher is made on its main thread.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "launcher_fixture.h"
#include "screen_fixture.h"

namespace {

const char kMenu[] = "Start Order Menu";


// The events of opens and reads in the watched folders since the last call.
int DrainEvents(int fd) {
    int events = 0;
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            auto* event = reinterpret_cast<inotify_event*>(buffer + at);
            at += sizeof(inotify_event) + event->len;
            ++events;
        }
    }
    return events;
}

// strace's full path on PATH when it can trace here, or empty.
std::string FindStrace() {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(at, end - at) + "/strace";
        // It must be allowed to trace here, too (some containers forbid it).
        if (access(candidate.c_str(), X_OK) == 0)
            return system((candidate + " -f -qq -o /dev/null true").c_str()) == 0 ? candidate : std::string();
        at = end + 1;
    }
    return {};
}

class StartOrderTest : public KivraScreenTest {
protected:
    void MakeMenu() {
        for (int i = 0; i < 5; ++i) WriteHostFile(std::string(kMenu) + "/Item " + std::to_string(i) + ".lnk", "20#\\Windows\\peghelp.exe");
        WriteHostFile(std::string(kMenu) + "/Sub/note.txt", "n");
        SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\Start Order Menu");
    }
};

}  // namespace

TEST_F(StartOrderTest, ASecondLauncherOpensNothingInTheMenuFolder) {
    ASSERT_NE(StartShell(), nullptr);
    MakeMenu();
    ASSERT_NE(StartKivra("/s"), nullptr);
    ASSERT_TRUE(WaitFor(5000, [] { return MainWindow() != nullptr; }));
    ASSERT_TRUE(LauncherCaughtUp());  // its tree is read

    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const std::string& folder : {std::string(kMenu), std::string(kMenu) + "/Sub"})
        ASSERT_GE(inotify_add_watch(watch, HostPath(folder).c_str(), IN_OPEN | IN_ACCESS), 0) << folder;
    DrainEvents(watch);
    // The first launcher has its tree: raising its menu reads no file either.
    for (const char* cmdLine : {"/s", ""}) {
        EXPECT_EQ(RunKivra(cmdLine), 0) << cmdLine;
        ASSERT_TRUE(LauncherCaughtUp());
        EXPECT_EQ(DrainEvents(watch), 0) << "a second launcher started with \"" << cmdLine << "\"";
    }
    ASSERT_TRUE(WaitForMenu(true));
    Key("Escape");
    close(watch);
}

TEST_F(StartOrderTest, TheScanOfAStartingLauncherRunsOnItsMainThread) {
    std::string strace = FindStrace();
    if (strace.empty()) GTEST_SKIP() << "no strace that may trace here";
    ASSERT_NE(StartShell(), nullptr);
    MakeMenu();
    std::string log = DeviceDir() + "/kivra.strace";
    programs_.push_back(std::make_unique<BackgroundProgram>());
    ASSERT_TRUE(programs_.back()->Start(
        {strace, "-f", "-qq", "-y", "-e", "trace=execve,openat,openat2,statx,newfstatat", "-o", log, KIVRA_PROGRAM}));
    // A start without the switch: the menu comes up, its tree scanned for it.
    ASSERT_TRUE(WaitForMenu(true, 20000));
    Key("Escape");
    ASSERT_TRUE(LauncherCaughtUp());

    // "PID syscall(...)" lines, descriptors shown with their paths; the
    // launcher's main thread is the one that made the execve, and its
    // thread id is its process id.
    std::ifstream in(log);
    std::string line, mainPid;
    int inMenu = 0;
    std::vector<std::string> elsewhere;
    while (std::getline(in, line)) {
        std::string pid = line.substr(0, line.find(' '));
        if (mainPid.empty() && line.find("execve(") != std::string::npos) mainPid = pid;
        if (line.find(kMenu) == std::string::npos) continue;
        ++inMenu;
        if (pid != mainPid) elsewhere.push_back(line);
    }
    ASSERT_FALSE(mainPid.empty());
    EXPECT_GE(inMenu, 7) << "the folder, its subfolder and the shortcuts are read";
    EXPECT_EQ(elsewhere, std::vector<std::string>{}) << "calls in the menu folder from another thread";
}
