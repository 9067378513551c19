// What a scan learns of its shortcuts' targets: each scan asks afresh, and
// many targets, more than the scan keeps answers for, each keep their kind.
#include <stdio.h>
#include <unistd.h>

#include "menu_fixture.h"
#include "menuscan.h"

namespace {

bool IsFolderShortcut(const MenuEntry* entry) {
    return entry && entry->flags == DWORD(MEF_FOLDER | MEF_FOLDERSHORTCUT);
}

TEST_F(MenuTest, EachScanAsksAboutTheTargetsAfresh) {
    WriteHostFile("t", "a file first");
    WriteShortcut("menu/One.lnk", "\\t");
    WriteShortcut("menu/Two.lnk", "\\t");
    MenuListing* before = Scan("\\menu");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(Find(before, "One.lnk")->flags, 0u);
    EXPECT_EQ(Find(before, "Two.lnk")->flags, 0u);

    // The target becomes a folder between two scans (as on reload or Refresh).
    ASSERT_EQ(unlink(HostPath("t").c_str()), 0);
    WriteHostFile("t/inside", "i");
    MenuListing* after = Scan("\\menu");
    ASSERT_NE(after, nullptr);
    for (const char* name : {"One.lnk", "Two.lnk"}) {
        const MenuEntry* entry = Find(after, name);
        ASSERT_TRUE(IsFolderShortcut(entry)) << name;
        EXPECT_EQ(DisplayNames(entry->children), (std::vector<std::string>{"inside"})) << name;
    }
}

TEST_F(MenuTest, ManyTargetsEachKeepTheirOwnKind) {
    // Three times as many targets as the scan keeps answers for, folders and
    // files in turn, met forwards in one folder and backwards in the next.
    const int kTargets = 3 * kKnownTargets;
    for (int i = 0; i < kTargets; ++i) {
        std::string target = "target" + std::to_string(i);
        if (i % 2) WriteHostFile(target + "/x", "x");
        else WriteHostFile(target, "t");
        char name[32];
        snprintf(name, sizeof name, "%03d.lnk", i);
        WriteShortcut(std::string("menu/forwards/") + name, "\\" + target);
        WriteShortcut(std::string("menu/backwards/") + name, "\\" + target);
        WriteShortcut(std::string("menu/forwards/again ") + name, "\\" + target);
    }
    MenuListing* tree = Scan("\\menu");
    ASSERT_NE(tree, nullptr);
    for (const char* folder : {"forwards", "backwards"}) {
        const MenuEntry* holder = Find(tree, folder);
        ASSERT_NE(holder, nullptr);
        for (int i = 0; i < kTargets; ++i) {
            char name[32];
            snprintf(name, sizeof name, "%03d.lnk", i);
            for (std::string file : {std::string(name), "again " + std::string(name)}) {
                if (file[0] == 'a' && folder[0] == 'b') continue;
                const MenuEntry* entry = Find(holder->children, file);
                ASSERT_NE(entry, nullptr) << folder << "/" << file;
                EXPECT_EQ(IsFolderShortcut(entry), i % 2 == 1) << folder << "/" << file;
            }
        }
    }
}

TEST_F(MenuTest, TargetAnswersLastThePassAndMakeRoomOldestFirst) {
    ScanTargets known = {};
    MakeHostDir("d");
    EXPECT_TRUE(TargetAttributes(u"\\d", &known) & FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_EQ(rmdir(HostPath("d").c_str()), 0);
    // Within the pass the answer stands; the files themselves say otherwise.
    EXPECT_TRUE(TargetAttributes(u"\\d", &known) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(TargetAttributes(u"\\d", nullptr), INVALID_FILE_ATTRIBUTES);
    // A text that only starts like another is a target of its own.
    EXPECT_EQ(TargetAttributes(u"\\d\\", &known), INVALID_FILE_ATTRIBUTES);

    // Enough new texts push the oldest answer out: it is asked again.
    for (int i = 0; i < kKnownTargets; ++i) TargetAttributes(Wide("\\other" + std::to_string(i)).c_str(), &known);
    EXPECT_EQ(TargetAttributes(u"\\d", &known), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
