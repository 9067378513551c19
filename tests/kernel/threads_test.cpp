// A program's threads: they run, end, hand back their code, and count
// together without losing an increment.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>

#include "device.h"
#include "device_fixture.h"

namespace {

struct Gate {
    std::atomic<bool> open{false};
    LONG volatile count = 0;
};

DWORD CountThenWait(LPVOID parameter) {
    auto* gate = static_cast<Gate*>(parameter);
    for (int i = 0; i < 10000; ++i) InterlockedIncrement(&gate->count);
    while (!gate->open) sched_yield();
    return 7;
}

}  // namespace

TEST(Threads, RunEndAndKeepTheirCode) {
    Gate gate;
    const int kThreads = 4;
    HANDLE threads[kThreads];
    for (HANDLE& thread : threads) {
        thread = CreateThread(nullptr, 0, CountThenWait, &gate, 0, nullptr);
        ASSERT_NE(thread, nullptr);
    }
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(threads[0], &code));
    EXPECT_EQ(code, 259u);  // still active
    EXPECT_EQ(WaitForSingleObject(threads[0], 20), (DWORD)WAIT_TIMEOUT);
    gate.open = true;
    for (HANDLE thread : threads) {
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), (DWORD)WAIT_OBJECT_0);
        ASSERT_TRUE(GetExitCodeThread(thread, &code));
        EXPECT_EQ(code, 7u);
        EXPECT_TRUE(CloseHandle(thread));
    }
    EXPECT_EQ(gate.count, kThreads * 10000);
    EXPECT_EQ(InterlockedDecrement(&gate.count), kThreads * 10000 - 1);
    EXPECT_EQ(InterlockedExchangeAdd(&gate.count, 5), kThreads * 10000 - 1);
    EXPECT_EQ(gate.count, kThreads * 10000 + 4);
}

class ThreadHandles : public DeviceTest {};

TEST_F(ThreadHandles, BadCallsFailPlainly) {
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    DWORD code;
    int notAHandle = 0;
    EXPECT_FALSE(GetExitCodeThread(&notAHandle, &code));
    EXPECT_EQ(WaitForSingleObject(&notAHandle, 0), (DWORD)WAIT_FAILED);
    // A file handle is no thread.
    HANDLE file = CreateFileW(u"\\threads-test.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(GetExitCodeThread(file, &code));
    EXPECT_EQ(WaitForSingleObject(file, 0), (DWORD)WAIT_FAILED);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
}

TEST(Threads, ProcessorsAreTheOnesThisProcessMayUse) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(info.dwNumberOfProcessors, (DWORD)CPU_COUNT(&allowed));
    EXPECT_GT(info.dwPageSize, 0u);
}
