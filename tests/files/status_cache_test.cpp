// The cache of folder-listing statuses: each path gets its own status back,
// a dropped one never comes back (however the table was filled around it),
// and a table full of more paths than it holds still answers only rightly.
#include <string>
#include <vector>

#include "device_fixture.h"
#include "files/status_cache.h"

namespace {

class StatusCacheTest : public DeviceTest {};

RecentStatus StatusWithInode(ino_t inode) {
    RecentStatus recent{};
    recent.status.st_ino = inode;
    return recent;
}

// The inode the cache gives for `path`, 0 when it gives nothing.
ino_t Kept(const std::string& path) {
    RecentStatus recent{};
    return FindRecentStatus(path, &recent) ? recent.status.st_ino : 0;
}

std::string PathNumber(int i) { return "Menu/Folder " + std::to_string(i / 20) + "/Item " + std::to_string(i) + ".lnk"; }

TEST_F(StatusCacheTest, DroppedPathsStayDroppedAmongManyOthers) {
    // Enough paths that many share the first slot they look at, not so many
    // that the table starts afresh.
    const int kPaths = 250;
    for (int i = 0; i < kPaths; ++i) RememberStatus(PathNumber(i), StatusWithInode(ino_t(i + 1)));
    for (int i = 0; i < kPaths; i += 3) ForgetStatus(PathNumber(i));
    // New paths after the drops take no dropped path's place in a search.
    for (int i = kPaths; i < kPaths + 50; ++i) RememberStatus(PathNumber(i), StatusWithInode(ino_t(i + 1)));
    for (int i = 0; i < kPaths + 50; ++i) {
        ino_t wanted = i < kPaths && i % 3 == 0 ? 0 : ino_t(i + 1);
        ASSERT_EQ(Kept(PathNumber(i)), wanted) << PathNumber(i);
    }
    // A dropped path remembered again gives its new status.
    RememberStatus(PathNumber(0), StatusWithInode(9999));
    EXPECT_EQ(Kept(PathNumber(0)), ino_t(9999));
}

TEST_F(StatusCacheTest, ForgettingAPathDropsItsFolderAndATreeEverythingBelow) {
    for (const char* path : {"a", "a/b", "a/b/c", "a/b/c/d", "a/bc", "a/bc/e", "x"})
        RememberStatus(path, StatusWithInode(ino_t(path[0] + path[std::string(path).size() - 1])));
    ForgetStatus("a/b/c");
    EXPECT_EQ(Kept("a/b/c"), 0u);
    EXPECT_EQ(Kept("a/b"), 0u);  // its folder changed with it
    EXPECT_NE(Kept("a/b/c/d"), 0u);
    EXPECT_NE(Kept("a"), 0u);

    ForgetStatusTree("a/b");
    EXPECT_EQ(Kept("a/b/c/d"), 0u);
    EXPECT_EQ(Kept("a"), 0u);
    // A name that only starts like the folder is no part of it.
    EXPECT_NE(Kept("a/bc"), 0u);
    EXPECT_NE(Kept("a/bc/e"), 0u);
    EXPECT_NE(Kept("x"), 0u);
}

TEST_F(StatusCacheTest, MorePathsThanTheTableHoldsNeverGiveAnotherPathsStatus) {
    const int kPaths = 20000;
    for (int i = 0; i < kPaths; ++i) {
        RememberStatus(PathNumber(i), StatusWithInode(ino_t(i + 1)));
        // What was just remembered is there, with its own status.
        ASSERT_EQ(Kept(PathNumber(i)), ino_t(i + 1)) << i;
    }
    // Older ones may be gone, but none gives a status not its own.
    for (int i = 0; i < kPaths; ++i) {
        ino_t inode = Kept(PathNumber(i));
        ASSERT_TRUE(inode == 0 || inode == ino_t(i + 1)) << i;
    }
    EXPECT_EQ(Kept(PathNumber(kPaths - 1)), ino_t(kPaths));
}

TEST_F(StatusCacheTest, AFullTableKeepsTheLatestTwoListingsWhateverTheirSize) {
    // Folders of several sizes, listed one after another on one thread as a
    // scan lists them (twice each): while a folder's second listing is on,
    // every status of its first is there, also for folders far larger than
    // the table starts with, and older folders make room.
    int next = 0;
    for (int size : {20, 20, 300, 20, 1500, 20, 6000, 20, 20}) {
        const int first = next;
        BeginStatusListing();
        for (int i = 0; i < size; ++i) RememberStatus(PathNumber(next + i), StatusWithInode(ino_t(next + i + 1)));
        BeginStatusListing();
        for (int i = 0; i < size; ++i) ASSERT_EQ(Kept(PathNumber(first + i)), ino_t(first + i + 1)) << size << " " << i;
        next += size;
    }
    for (int i = 0; i < next; ++i) {
        ino_t inode = Kept(PathNumber(i));
        ASSERT_TRUE(inode == 0 || inode == ino_t(i + 1)) << i;
    }
}

}  // namespace
