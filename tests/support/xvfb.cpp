#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

void StopProcess(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// In a child just forked: it ends with the test process, so a test that
// aborts or is killed on its timeout leaves no server or program behind.
void EndWithParent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
}

}  // namespace

bool PrivateXvfb::Start(int width, int height, const std::vector<std::string>& options) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        EndWithParent(parent);
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<const char*> args = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                                         "-nolisten", "tcp", "-noreset"};
        for (const std::string& option : options) args.push_back(option.c_str());
        args.push_back(nullptr);
        execvp("Xvfb", const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    const long long deadline = NowMs() + 10000;
    while (NowMs() < deadline && poll(&p, 1, 100) >= 0) {
        char c;
        if (!(p.revents & (POLLIN | POLLHUP))) continue;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("DEVICE_SCREEN");
    return true;
}

PrivateXvfb::~PrivateXvfb() { Stop(); }

void PrivateXvfb::Stop() {
    StopProcess(pid_);
    pid_ = 0;
}

bool BackgroundProgram::Start(const std::vector<std::string>& argv) {
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        EndWithParent(parent);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid_ > 0;
}

int BackgroundProgram::Wait(int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(5000);
    }
    return -1;
}

BackgroundProgram::~BackgroundProgram() { StopProcess(pid_); }

bool WaitUntil(int timeoutMs, bool (*condition)(void*), void* context) {
    const long long deadline = NowMs() + timeoutMs;
    for (;;) {
        if (condition(context)) return true;
        if (NowMs() >= deadline) return false;
        usleep(5000);
    }
}
