// Letting go of the stack below the running frame, on the main thread,
// whose stack grows on demand: the pages deep calls touched leave the
// process, and the stack serves the next deep call as before.
#include <alloca.h>
#include <gtest/gtest.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kernel/stack_pages.h"

namespace {

// kB resident in the main thread's stack, from this process's memory map.
long MainStackResidentKb() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        if (line.find(" [stack]") != std::string::npos) inside = true;
        else if (inside && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
    }
    return -1;
}

// Touches a megabyte of stack below the caller (alloca: on the stack itself
// under any sanitizer) and returns a byte of it.
__attribute__((noinline)) int TouchDeepStack() {
    const size_t size = 1 << 20;
    volatile char* block = static_cast<volatile char*>(alloca(size));
    memset(const_cast<char*>(block), 7, size);
    return block[size / 2];
}

}  // namespace

TEST(StackPages, TheMainThreadsDeepPagesGoAndItsStackStillServes) {
    ASSERT_EQ(TouchDeepStack(), 7);
    long touched = MainStackResidentKb();
    ASSERT_GT(touched, 1000);
    ReleaseStackBelowCaller();
    long released = MainStackResidentKb();
    EXPECT_GE(touched - released, 900) << touched << " kB before, " << released << " kB after";
    EXPECT_EQ(TouchDeepStack(), 7);
}
