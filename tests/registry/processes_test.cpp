// Several processes on one registry: real processes made with fork, each with
// its own connection, as the launcher and the settings program are.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "device_fixture.h"
#include "kernel/device_root.h"
#include "registry_values.h"

namespace {

std::u16string Name(char prefix, int i) {
    std::string s = prefix + std::to_string(i);
    return std::u16string(s.begin(), s.end());
}

// Forks a child that waits for the start signal, runs body and exits with
// its result.
pid_t Spawn(int startPipe, int (*body)(int), int arg) {
    pid_t pid = fork();
    if (pid == 0) {
        char go;
        if (read(startPipe, &go, 1) != 1) _exit(90);
        _exit(body(arg));
    }
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

constexpr int kValuesPerWriter = 150;

int WriteMany(int prefix) {
    for (int i = 0; i < kValuesPerWriter; ++i) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Shared", 0, nullptr, 0, 0, nullptr, &key, nullptr) != 0) return 1;
        DWORD value = DWORD(i);
        LONG status = RegSetValueExW(key, Name(char(prefix), i).c_str(), 0, REG_DWORD,
                                     reinterpret_cast<BYTE*>(&value), 4);
        RegCloseKey(key);
        if (status != 0) return 2;
    }
    return 0;
}

constexpr DWORD kBigSize = 2 << 20;

// Rewrites one big value again and again, each time filled with one byte.
int RewriteBigValue(int) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Big", 0, nullptr, 0, 0, nullptr, &key, nullptr) != 0) return 1;
    Bytes data(kBigSize);
    for (int round = 1;; ++round) {
        memset(data.data(), round & 0xFF, data.size());
        if (RegSetValueExW(key, u"blob", 0, REG_BINARY, data.data(), kBigSize) != 0) return 2;
    }
}

// The big value is whole: the full size, every byte the same.
::testing::AssertionResult BigValueIsWhole() {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, u"Big", 0, 0, &key);
    if (status != 0) return ::testing::AssertionFailure() << "open failed: " << status;
    DWORD type = 0;
    Bytes data;
    status = GetBytes(key, u"blob", &type, &data);
    RegCloseKey(key);
    if (status != 0) return ::testing::AssertionFailure() << "query failed: " << status;
    if (data.size() != kBigSize) return ::testing::AssertionFailure() << "size " << data.size();
    for (BYTE b : data)
        if (b != data[0]) return ::testing::AssertionFailure() << "a half-written value";
    return ::testing::AssertionSuccess();
}

int RunInChild(int (*body)(int), int arg) {
    pid_t pid = fork();
    if (pid == 0) _exit(body(arg));
    return WaitExit(pid);
}

// Deletes the key "Cached"; with `remake` set, makes it anew holding v = 2.
int DeleteCachedKey(int remake) {
    if (RegDeleteKeyW(HKEY_CURRENT_USER, u"Cached") != 0) return 1;
    if (!remake) return 0;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"cached", 0, nullptr, 0, 0, nullptr, &key, nullptr) != 0) return 2;
    DWORD two = 2;
    LONG status = RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 4);
    RegCloseKey(key);
    return status == 0 ? 0 : 3;
}

LONG ReadCached(DWORD* value) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, u"Cached", 0, KEY_READ, &key);
    if (status != 0) return status;
    DWORD size = 4;
    status = RegQueryValueExW(key, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return status;
}

}  // namespace

using RegistryProcesses = DeviceTest;

// This process has opened the key before, so it knows the key's id; another
// process then deletes the key, or deletes it and makes it anew.
TEST_F(RegistryProcesses, AKeyThatAnotherProcessDeletedIsNotReadFromMemory) {
    for (int remake : {1, 0}) {
        SCOPED_TRACE(remake ? "deleted and made anew" : "deleted");
        HKEY key = CreateKey(HKEY_CURRENT_USER, u"Cached");
        ASSERT_EQ(SetBytes(key, u"v", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
        RegCloseKey(key);
        DWORD value = 0;
        ASSERT_EQ(ReadCached(&value), ERROR_SUCCESS);
        ASSERT_EQ(value, 1u);

        ASSERT_EQ(RunInChild(DeleteCachedKey, remake), 0);
        value = 0;
        if (remake) {
            EXPECT_EQ(ReadCached(&value), ERROR_SUCCESS);
            EXPECT_EQ(value, 2u);
            // Writes through a handle opened the same way land in the new key.
            HKEY again = nullptr;
            ASSERT_EQ(RunInChild(DeleteCachedKey, 1), 0);
            ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Cached", 0, 0, &again), ERROR_SUCCESS);
            EXPECT_EQ(SetBytes(again, u"w", REG_DWORD, {3, 0, 0, 0}), ERROR_SUCCESS);
            RegCloseKey(again);
            HKEY fresh = nullptr;
            SwitchDevice(DeviceDir());  // nothing remembered
            ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Cached", 0, 0, &fresh), ERROR_SUCCESS);
            DWORD type;
            Bytes data;
            EXPECT_EQ(GetBytes(fresh, u"w", &type, &data), ERROR_SUCCESS);
            RegCloseKey(fresh);
        } else {
            EXPECT_NE(ReadCached(&value), ERROR_SUCCESS);
            HKEY gone = nullptr;
            EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Cached\\Sub", 0, 0, &gone), ERROR_FILE_NOT_FOUND);
        }
    }
}

TEST_F(RegistryProcesses, TwoWritersOfOneKeyLoseNoWrite) {
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Shared"));
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t a = Spawn(start[0], WriteMany, 'A');
    pid_t b = Spawn(start[0], WriteMany, 'B');
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    EXPECT_EQ(WaitExit(a), 0);
    EXPECT_EQ(WaitExit(b), 0);
    close(start[0]);
    close(start[1]);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Shared", 0, 0, &key), ERROR_SUCCESS);
    for (char prefix : {'A', 'B'}) {
        for (int i = 0; i < kValuesPerWriter; ++i) {
            DWORD value = 0xFFFF, size = 4;
            ASSERT_EQ(RegQueryValueExW(key, Name(prefix, i).c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&value), &size),
                      ERROR_SUCCESS)
                << prefix << i;
            EXPECT_EQ(value, DWORD(i));
        }
    }
    RegCloseKey(key);
}

TEST_F(RegistryProcesses, AReaderNeverSeesAHalfWrite) {
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Big"));
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t writer = Spawn(start[0], RewriteBigValue, 0);
    ASSERT_EQ(write(start[1], "g", 1), 1);
    HKEY key = nullptr;
    DWORD size = 0;
    // Wait for the first complete value, then read while the writer goes on.
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Big", 0, 0, &key), ERROR_SUCCESS);
        LONG status = RegQueryValueExW(key, u"blob", nullptr, nullptr, nullptr, &size);
        RegCloseKey(key);
        if (status == 0) break;
        usleep(10000);
    }
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(BigValueIsWhole());
    kill(writer, SIGKILL);
    WaitExit(writer);
    close(start[0]);
    close(start[1]);
}

TEST_F(RegistryProcesses, AWriterKilledMidWriteLeavesAReadableDatabase) {
    HKEY keep = CreateKey(HKEY_CURRENT_USER, u"Before");
    ASSERT_EQ(SetBytes(keep, u"kept", REG_SZ, StringBytes(u"still here")), ERROR_SUCCESS);
    RegCloseKey(keep);
    for (int delayMs : {150, 330, 520}) {
        SCOPED_TRACE(delayMs);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t writer = Spawn(start[0], RewriteBigValue, 0);
        ASSERT_EQ(write(start[1], "g", 1), 1);
        usleep(useconds_t(delayMs) * 1000);
        kill(writer, SIGKILL);
        EXPECT_EQ(WaitExit(writer), 128 + SIGKILL);
        close(start[0]);
        close(start[1]);

        // A new connection, as a process started after the crash would have.
        SwitchDevice(DeviceDir());
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Before", 0, 0, &key), ERROR_SUCCESS);
        DWORD type = 0;
        Bytes data;
        EXPECT_EQ(GetBytes(key, u"kept", &type, &data), ERROR_SUCCESS);
        EXPECT_EQ(data, StringBytes(u"still here"));
        RegCloseKey(key);
        DWORD size = 0;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Big", 0, 0, &key), ERROR_SUCCESS);
        bool written = RegQueryValueExW(key, u"blob", nullptr, nullptr, nullptr, &size) == 0;
        RegCloseKey(key);
        if (written) {
            EXPECT_TRUE(BigValueIsWhole());
        }
        // And the registry still takes writes.
        RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"After"));
    }
}

namespace {

// Deletes the first of the listed keys and values of "Listed".
int DeleteFirstListed(int) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Listed", 0, 0, &key) != 0) return 1;
    LONG keyStatus = RegDeleteKeyW(key, u"k0");
    LONG valueStatus = RegDeleteValueW(key, u"v0");
    RegCloseKey(key);
    return keyStatus == 0 && valueStatus == 0 ? 0 : 2;
}

std::u16string SubkeyAt(HKEY key, DWORD index) {
    WCHAR name[32];
    DWORD size = 32;
    LONG status = RegEnumKeyExW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
    return status == 0 ? std::u16string(name) : u"status " + Name('?', int(status));
}

std::u16string ValueAt(HKEY key, DWORD index) {
    WCHAR name[32];
    DWORD size = 32;
    LONG status = RegEnumValueW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
    return status == 0 ? std::u16string(name) : u"status " + Name('?', int(status));
}

}  // namespace

// A listing that goes on by index after a write, by this process or another,
// gives what counting afresh in the key as it now is gives: the next index
// never follows on from a place that the write moved.
TEST_F(RegistryProcesses, AListingGoesOnByIndexInTheKeyAsItIsAfterAWrite) {
    for (bool otherProcess : {false, true}) {
        SCOPED_TRACE(otherProcess ? "written by another process" : "written by this process");
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Listed");
        HKEY key = CreateKey(HKEY_CURRENT_USER, u"Listed");
        for (int i = 0; i < 5; ++i) {
            RegCloseKey(CreateKey(key, Name('k', i).c_str()));
            DWORD value = DWORD(i);
            ASSERT_EQ(RegSetValueExW(key, Name('v', i).c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), 0);
        }
        EXPECT_EQ(SubkeyAt(key, 0), u"k0");
        EXPECT_EQ(SubkeyAt(key, 1), u"k1");
        EXPECT_EQ(ValueAt(key, 0), u"v0");
        EXPECT_EQ(ValueAt(key, 1), u"v1");
        if (otherProcess) ASSERT_EQ(RunInChild(DeleteFirstListed, 0), 0);
        else ASSERT_EQ(DeleteFirstListed(0), 0);
        // Index 2 of k1..k4 is k3, not the k2 that follows the last place.
        EXPECT_EQ(SubkeyAt(key, 2), u"k3");
        EXPECT_EQ(ValueAt(key, 2), u"v3");
        EXPECT_EQ(SubkeyAt(key, 3), u"k4");
        EXPECT_EQ(ValueAt(key, 3), u"v4");
        EXPECT_EQ(SubkeyAt(key, 4), u"status ?259");
        EXPECT_EQ(ValueAt(key, 4), u"status ?259");
        RegCloseKey(key);
    }
}
