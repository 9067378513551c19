// The scan with its subfolders shared out to threads gives the very tree
// the scan on one thread gives: entries, identifiers, icons, parents and the
// counter after it, also where identifiers run out and where the budget
// cuts the tree.
#include "menu_fixture.h"
#include "menuscan.h"

namespace {

// Every entry of the tree, one line each, with all that a menu shows of it
// and whether its parent pointer leads to the folder that holds it.
void Dump(const MenuListing* listing, const MenuEntry* parent, const std::string& path,
          std::vector<std::string>* lines) {
    if (!listing) {
        lines->push_back(path + " (no listing)");
        return;
    }
    for (DWORD i = 0; i < listing->count; ++i) {
        const MenuEntry& entry = listing->entries[i];
        std::string line = path + "/" + Narrow(entry.fileName) + " \"" + Narrow(entry.displayName) + "\" flags " +
                           std::to_string(entry.flags) + " icon " + std::to_string(entry.iconIndex) +
                           (entry.parent == parent ? "" : " WRONG PARENT");
        if (entry.flags & MEF_FOLDER) {
            lines->push_back(line);
            Dump(entry.children, &entry, path + "/" + Narrow(entry.fileName), lines);
        } else {
            lines->push_back(line + " id " + std::to_string(entry.commandId));
        }
    }
}

class ScanWorkersTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        if (system.dwNumberOfProcessors < 2) GTEST_SKIP() << "one processor: the scan runs on one thread";
    }

    // Scans on one thread and with workers from `first`; both trees must be
    // alike. Returns whether the workers' tree was kept.
    bool ScanBothWays(const std::string& folder, DWORD first, ScanBudget budget) {
        std::u16string path = Wide(folder);
        DWORD alone = first, shared = first;
        MenuListing* one = ScanOnOneThread(path.c_str(), alone, nullptr, TRUE, budget);
        MenuListing* workers = nullptr;
        bool kept = ScanWithWorkers(path.c_str(), shared, nullptr, TRUE, budget, &workers);
        if (!kept) workers = ScanMenuFolderWithin(path.c_str(), shared, nullptr, TRUE, budget);
        std::vector<std::string> expected, got;
        Dump(one, nullptr, "", &expected);
        Dump(workers, nullptr, "", &got);
        EXPECT_EQ(got, expected) << folder;
        EXPECT_EQ(shared, alone) << "the counter after the scan";
        FreeMenuListing(one);
        FreeMenuListing(workers);
        return kept;
    }
};

TEST_F(ScanWorkersTest, GiveTheTreeOfTheScanOnOneThread) {
    // Subfolders of several sizes and depths, items beside them, folder
    // shortcuts (one to a folder on the way), documents, a hidden file.
    for (int f = 0; f < 12; ++f) {
        std::string folder = "menu/Folder " + std::to_string(f);
        for (int i = 0; i < f * 3 % 7 + 1; ++i) WriteShortcut(folder + "/Item " + std::to_string(i) + ".lnk", "\\Windows\\peghelp.exe");
        if (f % 4 == 0) WriteHostFile(folder + "/deeper/more/note.txt", "n");
    }
    WriteHostFile("menu/a.txt", "a");
    WriteShortcut("menu/Docs.lnk", "\\docs");
    WriteHostFile("docs/report.txt", "r");
    WriteShortcut("docs/Back.lnk", "\\menu");
    WriteShortcut("menu/Folder 3/Up.lnk", "\\menu");
    WriteHostFile("menu/.hidden", "h");

    EXPECT_TRUE(ScanBothWays("\\menu", IDM_FIRSTITEM, kScanBudget));
    // The identifiers run out partway through the subfolders.
    EXPECT_TRUE(ScanBothWays("\\menu", IDM_LASTITEM - 20, kScanBudget));
    EXPECT_TRUE(ScanBothWays("\\menu", IDM_LASTITEM + 1, kScanBudget));
    // A budget that cuts the tree: the workers' tree is not kept, and the
    // scan made again gives the same cut.
    EXPECT_FALSE(ScanBothWays("\\menu", IDM_FIRSTITEM, ScanBudget{40, 1000}));
    EXPECT_FALSE(ScanBothWays("\\menu", IDM_FIRSTITEM, ScanBudget{1000, 6}));
    // A top folder without subfolders, and a missing one.
    WriteHostFile("flat/one", "1");
    EXPECT_TRUE(ScanBothWays("\\flat", IDM_FIRSTITEM, kScanBudget));
    EXPECT_TRUE(ScanBothWays("\\nowhere", IDM_FIRSTITEM, kScanBudget));
}

}  // namespace
