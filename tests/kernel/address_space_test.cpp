// The room under a cap on the address space, as the host counts it: none
// without a cap, and under one it shrinks by what is mapped.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "kernel/address_space.h"

namespace {

size_t MappedNow() {
    unsigned long long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (fscanf(statm, "%llu", &pages) != 1) pages = 0;
    fclose(statm);
    return size_t(pages) * size_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

TEST(AddressSpace, RoomIsTheCapLessWhatIsMapped) {
    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &was), 0);
    if (was.rlim_cur == RLIM_INFINITY) {
        EXPECT_EQ(AddressSpaceLeft(), SIZE_MAX);
    }

    const size_t kRoom = size_t(256) << 20, kTaken = size_t(64) << 20;
    struct rlimit cap = was;
    cap.rlim_cur = MappedNow() + kRoom;
    if (was.rlim_max != RLIM_INFINITY && cap.rlim_cur > was.rlim_max) GTEST_SKIP() << "the hard cap leaves no room";
    ASSERT_EQ(setrlimit(RLIMIT_AS, &cap), 0);
    const size_t before = AddressSpaceLeft();
    void* block = mmap(nullptr, kTaken, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    const size_t after = AddressSpaceLeft();
    if (block != MAP_FAILED) munmap(block, kTaken);
    setrlimit(RLIMIT_AS, &was);

    ASSERT_NE(block, MAP_FAILED);
    const size_t slack = size_t(8) << 20;  // what the test itself maps meanwhile
    EXPECT_LE(before, kRoom);
    EXPECT_GT(before, kRoom - slack);
    EXPECT_LE(after, before - kTaken);
    EXPECT_GT(after, before - kTaken - slack);
}
