#include "device_fixture.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kernel/device_root.h"
#include "kernel/heap.h"

void DeviceTest::SetUp() {
    char pattern[] = "/tmp/orbilo-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    deviceDir_ = pattern;
    deviceDir_ += "/device";
    HeapFailNever();
    SwitchDevice(deviceDir_);
}

void DeviceTest::TearDown() {
    HeapFailNever();
    if (getenv("KEEP_TEST_DEVICE")) return;
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(deviceDir_).parent_path(), ignored);
}

std::string DeviceTest::HostPath(const std::string& relativeToFs) const {
    return deviceDir_ + "/fs/" + relativeToFs;
}

void DeviceTest::MakeHostDir(const std::string& relativeToFs) const {
    std::filesystem::create_directories(HostPath(relativeToFs));
}

void DeviceTest::WriteHostFile(const std::string& relativeToFs, const std::string& content) const {
    std::filesystem::path path(HostPath(relativeToFs));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

int RunProgram(const std::vector<std::string>& argv, std::string* output) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipefd[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
