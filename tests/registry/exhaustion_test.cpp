// The registry with no room to write and no descriptor to spare: reads go
// on where they can, and every failure says what it is, never "not found".
// Each case runs in a child process made with fork, whose limits (a file
// size of 0 stands for a full disk) end with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "device_fixture.h"
#include "kernel/device_root.h"
#include "registry_values.h"

namespace {

const char16_t kKey[] = u"Software\\Ostravin\\Orbilo";

int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

template <typename Body>
int RunInChild(Body body) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    return WaitExit(pid);
}

// In a process that can write no byte to any file: 0 when the value reads
// back whole and listed, and a write fails with a status that is not "not
// found"; otherwise the step that went wrong.
int ReadOnAFullDisk() {
    signal(SIGXFSZ, SIG_IGN);
    rlimit none = {0, 0};
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 90;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 1;
    WCHAR folder[260] = {};
    DWORD size = sizeof folder;
    if (RegQueryValueExW(key, u"Menu Folder", nullptr, nullptr, reinterpret_cast<BYTE*>(folder), &size) != 0) return 2;
    if (std::u16string(folder) != u"\\Temp") return 3;
    WCHAR name[32];
    DWORD nameSize = 32;
    if (RegEnumValueW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != 0) return 4;
    LONG write = SetBytes(key, u"Start Button", REG_DWORD, {0, 0, 0, 0});
    RegCloseKey(key);
    if (write == ERROR_SUCCESS || write == ERROR_FILE_NOT_FOUND) return 5;
    // A read after the failed write still answers.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 6;
    RegCloseKey(key);
    return 0;
}

// With every descriptor taken: the registry's status is "too many open
// files"; with some given back, it works.
int OpenWithNoDescriptorLeft() {
    rlimit few = {64, 64};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) return 90;
    int taken[64], count = 0;
    for (int fd; count < 64 && (fd = dup(0)) >= 0;) taken[count++] = fd;
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key);
    if (status != ERROR_TOO_MANY_OPEN_FILES) return 10 + (status == ERROR_FILE_NOT_FOUND ? 1 : 0);
    DWORD size = 4, value = 0;
    status = RegQueryValueExW(HKEY_CURRENT_USER, u"x", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    if (status != ERROR_TOO_MANY_OPEN_FILES) return 20;
    for (int i = 0; i < count; ++i) close(taken[i]);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 30;
    RegCloseKey(key);
    return 0;
}

}  // namespace

using RegistryExhaustion = DeviceTest;

TEST_F(RegistryExhaustion, ReadsGoOnWithNoRoomOnTheDiskAndWritesFailWithTheReason) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(SetBytes(key, u"Menu Folder", REG_SZ, StringBytes(u"\\Temp")), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string shm = DeviceDir() + "/registry.db-shm";
    struct Case {
        const char* what;
        const char* shmContent;  // null: no -shm file at all
    } cases[] = {
        {"no -shm file", nullptr},
        {"the -shm file cut to 3 bytes", "\x18\xe2\x2d"},
        {"an empty -shm file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwitchDevice(DeviceDir());  // no connection open: the last one removed the -shm file
        std::remove(shm.c_str());
        if (c.shmContent) std::ofstream(shm, std::ios::binary) << c.shmContent;
        EXPECT_EQ(RunInChild(ReadOnAFullDisk), 0);
    }
    // With room again, the write that failed goes through.
    SwitchDevice(DeviceDir());
    key = CreateKey(HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(SetBytes(key, u"Start Button", REG_DWORD, {0, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryExhaustion, NoDescriptorLeftIsToldApartFromAMissingKey) {
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, kKey));
    SwitchDevice(DeviceDir());
    EXPECT_EQ(RunInChild(OpenWithNoDescriptorLeft), 0);
}
