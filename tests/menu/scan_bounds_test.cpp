// The scan's bounds against folder structures made to blow it up: one folder
// named in many spellings, and folder shortcuts that fan out level by level.
#include "menu_fixture.h"
#include "menuscan.h"

namespace {

using Names = std::vector<std::string>;

DWORD CountEntries(const MenuListing* listing) {
    if (!listing) return 0;
    DWORD count = listing->count;
    for (DWORD i = 0; i < listing->count; ++i) {
        if (listing->entries[i].flags & MEF_FOLDER) count += CountEntries(listing->entries[i].children);
    }
    return count;
}

// Folders below the listing that were scanned: in the trees here every
// folder holds something, so an empty one is one the scan did not enter.
DWORD CountScannedFolders(const MenuListing* listing) {
    if (!listing) return 0;
    DWORD count = 0;
    for (DWORD i = 0; i < listing->count; ++i) {
        const MenuEntry& entry = listing->entries[i];
        if ((entry.flags & MEF_FOLDER) && entry.children && entry.children->count)
            count += 1 + CountScannedFolders(entry.children);
    }
    return count;
}

TEST_F(MenuTest, ShortcutsToAFolderOnTheWayInAnySpellingAreItems) {
    // Each of these once passed the cycle check, and the real subfolder s
    // turned following on again below every one: K of them made about e*K!
    // folder scans.
    const char* const kSameFolder[] = {
        "\\A",        "\\A\\.",       "\\A\\.\\.",     "\\A\\.\\.\\.", "\\A\\.\\.\\.\\.", "\\A\\.\\.\\.\\.\\.",
        "\\A\\s\\..", "\\A\\s\\.\\..", "\\a",          "/A/",          "\\\\A\\\\",       "A",
        "\\A\\..\\A", "\\..\\A",       "\\A\\s\\..\\.",
    };
    for (size_t i = 0; i < std::size(kSameFolder); ++i)
        WriteShortcut("A/s/L" + std::to_string(i) + ".lnk", kSameFolder[i]);
    WriteShortcut("A/s/Other.lnk", "\\A\\s\\..\\t");  // a folder off the way: followed
    WriteHostFile("A/t/item", "i");

    MenuListing* tree = Scan("\\A");
    ASSERT_NE(tree, nullptr);
    const MenuEntry* s = Find(tree, "s");
    ASSERT_TRUE(s && s->children);
    for (size_t i = 0; i < std::size(kSameFolder); ++i) {
        const MenuEntry* shortcut = Find(s->children, "L" + std::to_string(i) + ".lnk");
        ASSERT_NE(shortcut, nullptr) << kSameFolder[i];
        EXPECT_EQ(shortcut->flags, 0u) << kSameFolder[i];
        EXPECT_GE(shortcut->commandId, DWORD(IDM_FIRSTITEM)) << kSameFolder[i];
    }
    const MenuEntry* other = Find(s->children, "Other.lnk");
    ASSERT_TRUE(other && (other->flags & MEF_FOLDERSHORTCUT));
    EXPECT_EQ(DisplayNames(other->children), (Names{"item"}));
    // s and t; the shortcuts and Other in s; the item below Other and below t.
    EXPECT_EQ(CountEntries(tree), DWORD(2 + std::size(kSameFolder) + 1 + 2));
}

TEST_F(MenuTest, FanOutOfFolderShortcutsStopsAtTheBudget) {
    // L<d>/sub holds two shortcuts to L<d+1>: no cycle, but 2^d scans of
    // level d, about two million folders in all.
    const int kLevels = 20;
    for (int d = 0; d < kLevels; ++d) {
        std::string next = "\\L" + std::to_string(d + 1);
        WriteShortcut("L" + std::to_string(d) + "/sub/one.lnk", next);
        WriteShortcut("L" + std::to_string(d) + "/sub/two.lnk", next);
    }
    WriteHostFile("L" + std::to_string(kLevels) + "/item", "i");

    // Either budget stops it: entries (never more than the budget; a folder
    // that would overrun it is not listed, and none holds more than two), or
    // folders.
    struct Case {
        ScanBudget budget;
        DWORD mostEntries;
        DWORD mostFolders;
    } cases[] = {
        {{500, 1000000}, 500, 1000000},
        {{1000000, 300}, 1000000, 300},
    };
    for (const Case& c : cases) {
        DWORD counter = IDM_FIRSTITEM;
        MenuListing* tree = ScanMenuFolderWithin(u"\\L0", counter, nullptr, TRUE, c.budget);
        ASSERT_NE(tree, nullptr);
        DWORD entries = CountEntries(tree), folders = 1 + CountScannedFolders(tree);
        EXPECT_LE(entries, c.mostEntries);
        EXPECT_LE(folders, c.mostFolders);
        EXPECT_TRUE(entries + 2 > c.budget.entries || folders >= c.budget.folders) << "the budget was used up";
        // The first way down is complete; what the budget cut off is shown empty.
        const MenuListing* level = tree;
        for (int d = 0; d < 3; ++d) {
            const MenuEntry* sub = Find(level, "sub");
            ASSERT_TRUE(sub && sub->children && sub->children->count == 2) << d;
            const MenuEntry* one = Find(sub->children, "one.lnk");
            ASSERT_TRUE(one && (one->flags & MEF_FOLDERSHORTCUT) && one->children) << d;
            level = one->children;
        }
        FreeMenuListing(tree);
    }
}

TEST_F(MenuTest, AFolderWithMoreEntriesThanTheBudgetHasLeftIsNotListed) {
    // The top folder takes 3 of the 6 entries; "big" holds 4 and is left
    // out as if its block could not be made; "small" and "also" still fit.
    for (int i = 0; i < 4; ++i) WriteHostFile("top/big/f" + std::to_string(i), "f");
    WriteHostFile("top/small/one", "1");
    WriteHostFile("top/also/two", "2");
    DWORD counter = IDM_FIRSTITEM;
    MenuListing* tree = ScanMenuFolderWithin(u"\\top", counter, nullptr, TRUE, ScanBudget{6, 100});
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->count, 3u);
    const MenuEntry* big = Find(tree, "big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->children, nullptr);
    EXPECT_EQ(DisplayNames(Find(tree, "small")->children), (Names{"one"}));
    EXPECT_EQ(DisplayNames(Find(tree, "also")->children), (Names{"two"}));
    FreeMenuListing(tree);

    // A top folder beyond the budget: no tree at all.
    counter = IDM_FIRSTITEM;
    EXPECT_EQ(ScanMenuFolderWithin(u"\\top\\big", counter, nullptr, TRUE, ScanBudget{3, 100}), nullptr);
    EXPECT_EQ(counter, DWORD(IDM_FIRSTITEM));
}

}  // namespace
