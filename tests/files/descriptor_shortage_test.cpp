// Out of file descriptors (a child whose limit leaves it none), the device's
// file and find calls say so with ERROR_TOO_MANY_OPEN_FILES instead of
// taking a path for missing, and the platform's tools fail with a message
// instead of printing half an answer as a whole one.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "kernel/device_root.h"
#include "xvfb.h"

namespace {

// Lets the process open no more than `spare` further descriptors: the limit
// is set just above the lowest free descriptor number.
void LeaveDescriptors(int spare) {
    int lowest = dup(0);
    close(lowest);
    struct rlimit limit = {rlim_t(lowest + spare), rlim_t(lowest + spare)};
    setrlimit(RLIMIT_NOFILE, &limit);
}

class DescriptorShortage : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        WriteHostFile("menu/a.txt", "a");
        WriteHostFile("menu/b.lnk", "10#\\Windows\\b.exe");
        MakeHostDir("links");
        WriteHostFile("links/target.txt", "t");
        symlink("target.txt", HostPath("links/link.txt").c_str());
    }

    // The last error that `call` leaves in a child that may open `spare`
    // more descriptors; 0 when the call succeeded. With `cold`, the device
    // root itself is not open yet either.
    DWORD ErrorInChild(const std::function<bool()>& call, int spare, bool cold) {
        int result[2];
        if (pipe(result) != 0) return ~0u;
        pid_t pid = fork();
        if (pid == 0) {
            close(result[0]);
            GetFileAttributesW(u"\\menu");  // the device root opened
            if (cold) SwitchDevice(DeviceDir());
            LeaveDescriptors(spare);
            DWORD error = call() ? 0 : GetLastError();
            ssize_t ignored = write(result[1], &error, sizeof error);
            (void)ignored;
            _exit(0);
        }
        close(result[1]);
        DWORD error = ~0u;
        if (read(result[0], &error, sizeof error) != sizeof error) error = ~0u;
        close(result[0]);
        waitpid(pid, nullptr, 0);
        return error;
    }
};

bool Find(const char16_t* pattern) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
}

bool Open(const char16_t* path, DWORD access, DWORD disposition) {
    HANDLE file = CreateFileW(path, access, 0, nullptr, disposition, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

TEST_F(DescriptorShortage, FileAndFindCallsSaySoInsteadOfNotFound) {
    const struct {
        const char* call;
        std::function<bool()> run;
        int spare;  // descriptors left: one lets the folder open and no more
    } cases[] = {
        {"FindFirstFileW", [] { return Find(u"\\menu\\*"); }, 0},
        {"FindFirstFileW, the folder in other letters", [] { return Find(u"\\MENU\\*"); }, 0},
        {"FindFirstFileW, a link to be followed", [] { return Find(u"\\links\\*"); }, 1},
        {"CreateFileW to read", [] { return Open(u"\\menu\\a.txt", GENERIC_READ, OPEN_EXISTING); }, 0},
        {"CreateFileW to write", [] { return Open(u"\\menu\\a.txt", GENERIC_WRITE, OPEN_EXISTING); }, 0},
        {"CreateFileW to create", [] { return Open(u"\\menu\\new.txt", GENERIC_WRITE, CREATE_ALWAYS); }, 0},
        {"GetFileAttributesW",
         [] { return GetFileAttributesW(u"\\menu\\a.txt") != INVALID_FILE_ATTRIBUTES; }, 0},
        {"GetFileAttributesW, in other letters",
         [] { return GetFileAttributesW(u"\\Menu\\A.TXT") != INVALID_FILE_ATTRIBUTES; }, 0},
        {"DeleteFileW", [] { return DeleteFileW(u"\\menu\\a.txt") != FALSE; }, 0},
        {"CreateDirectoryW", [] { return CreateDirectoryW(u"\\menu\\sub", nullptr) != FALSE; }, 0},
        {"SHGetShortcutTarget",
         [] {
             WCHAR target[MAX_PATH];
             return SHGetShortcutTarget(u"\\menu\\b.lnk", target, MAX_PATH) != FALSE;
         },
         0},
    };
    for (const auto& c : cases) {
        for (bool cold : {false, true}) {
            EXPECT_EQ(ErrorInChild(c.run, c.spare, cold), DWORD(ERROR_TOO_MANY_OPEN_FILES))
                << c.call << (cold ? ", the device root not yet open" : "");
        }
        // With descriptors to spare, the same call works.
        EXPECT_EQ(ErrorInChild(c.run, 8, false), 0u) << c.call;
    }
}

// The platform's tools, started with `limit` descriptors in all; their exit
// code (-1 when still running after the timeout), output and errors.
struct ToolRun {
    int code = -1;
    std::string output, errors;
};

void Drain(int fd, std::string* into) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) into->append(buffer, size_t(n));
}

ToolRun RunTool(const std::vector<std::string>& argv, int limit, int timeoutMs = 10000) {
    ToolRun run;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        // The leak checker needs descriptors of its own at the exit.
        setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        struct rlimit rl = {rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_NOFILE, &rl);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        Drain(out[0], &run.output);
        Drain(err[0], &run.errors);
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    Drain(out[0], &run.output);
    Drain(err[0], &run.errors);
    close(out[0]);
    close(err[0]);
    if (ended) run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string Tool(const char* name) { return std::string(ORBILO_BINARY_DIR) + "/bin/" + name; }

// At every limit a tool either gives the whole answer it gives with
// descriptors to spare, or fails and says why; with 4 (one beyond the
// standard three) it cannot give it.
TEST_F(DescriptorShortage, ToolsGiveTheWholeAnswerOrFailWithAMessage) {
    const std::vector<std::string> cases[] = {
        {Tool("menutree"), "--device", DeviceDir()},
        {Tool("menutree"), "--device", DeviceDir(), "\\menu"},
        {Tool("devctl"), "--device", DeviceDir(), "shortcut", "read", "\\menu\\b.lnk"},
    };
    for (const auto& argv : cases) {
        std::string what = argv[0].substr(argv[0].rfind('/') + 1) + " " + argv.back();
        ToolRun whole = RunTool(argv, 1024);
        ASSERT_EQ(whole.code, 0) << what << ": " << whole.errors;
        for (int limit = 4; limit <= 12; ++limit) {
            ToolRun run = RunTool(argv, limit);
            SCOPED_TRACE(what + " with " + std::to_string(limit) + " descriptors");
            EXPECT_NE(run.code, -1) << "still running";
            if (run.code == 0) {
                EXPECT_NE(limit, 4);
                EXPECT_EQ(run.output, whole.output);
            } else {
                EXPECT_NE(run.errors.find("out of file descriptors"), std::string::npos) << run.errors;
            }
        }
    }
}

TEST_F(DescriptorShortage, TheDeviceShellDoesNotStartWithoutDescriptors) {
    PrivateXvfb xvfb;
    ASSERT_TRUE(xvfb.Start());
    WriteHostFile("Windows/StartUp/Notes.lnk", "17#\\Windows\\notes.exe");
    ToolRun run = RunTool({Tool("devshell"), "--device", DeviceDir(), "--root"}, 4, 5000);
    EXPECT_EQ(run.code, 1) << run.errors;
    EXPECT_NE(run.errors.find("out of file descriptors"), std::string::npos) << run.errors;
}

}  // namespace
