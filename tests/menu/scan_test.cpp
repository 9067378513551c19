// The folder scan on real files of a fresh device: identifiers, order,
// folder shortcuts, hidden entries, block sizes, failures and cycles.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "allocation_failures.h"
#include "menu_fixture.h"
#include "menuscan.h"
#include "processors.h"

namespace {

using Names = std::vector<std::string>;

TEST_F(MenuTest, ItemsNumberedInEnumerationOrderThenFoldersSortedFirst) {
    WriteHostFile("menu/b", "b");
    WriteHostFile("menu/a", "a");
    WriteHostFile("menu/s/x", "x");
    MenuListing* tree = Scan("\\menu");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(DisplayNames(tree), (Names{"s", "a", "b"}));

    const MenuEntry* s = Find(tree, "s");
    const MenuEntry* a = Find(tree, "a");
    const MenuEntry* b = Find(tree, "b");
    ASSERT_TRUE(s && a && b);
    EXPECT_EQ(b->commandId, 16384u);
    EXPECT_EQ(a->commandId, 16385u);
    EXPECT_EQ(s->flags, DWORD(MEF_FOLDER));
    ASSERT_NE(s->children, nullptr);
    ASSERT_EQ(s->children->count, 1u);
    const MenuEntry& x = s->children->entries[0];
    EXPECT_EQ(x.commandId, 16386u);
    EXPECT_EQ(x.parent, s);
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_EQ(counter_, 16387u);
    EXPECT_GE(a->iconIndex, 0);
    EXPECT_GE(s->iconIndex, 0);
}

TEST_F(MenuTest, BlockHoldsCountEntriesAndPoolExactly) {
    WriteHostFile("menu/Notes.lnk", "9#\\notes.x");
    WriteHostFile("menu/ab", "x");
    MakeHostDir("menu/Games");
    MakeHostDir("empty");
    MenuListing* tree = Scan("\\menu");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->count, 3u);
    // File and display names with a terminator each: Notes.lnk/Notes,
    // ab/ab, Games/Games.
    size_t pool = (9 + 1) + (5 + 1) + (2 + 1) + (2 + 1) + (5 + 1) + (5 + 1);
    size_t header = offsetof(MenuListing, entries);
    EXPECT_EQ(LocalSize(tree), header + 3 * sizeof(MenuEntry) + pool * sizeof(WCHAR));
    EXPECT_EQ(LocalSize(tree), MenuListingSize(3, pool));

    // Every string lies in the pool behind the entries.
    const char* poolStart = (const char*)&tree->entries[3];
    const char* blockEnd = (const char*)tree + LocalSize(tree);
    for (DWORD i = 0; i < tree->count; ++i) {
        for (const WCHAR* text : {tree->entries[i].fileName, tree->entries[i].displayName}) {
            EXPECT_GE((const char*)text, poolStart);
            EXPECT_LE((const char*)(text + lstrlenW(text) + 1), blockEnd);
        }
    }

    MenuListing* empty = Scan("\\empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count, 0u);
    EXPECT_EQ(LocalSize(empty), header);
}

TEST_F(MenuTest, MissingFolderGivesEmptyListing) {
    MenuListing* tree = Scan("\\no such folder");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->count, 0u);
}

TEST_F(MenuTest, MixedCaseShortcutToFolderIsFolderShortcut) {
    WriteHostFile("docs/letter", "l");
    WriteHostFile("docs/memo", "m");
    WriteShortcut("menu/Docs.LnK", "\\docs");
    WriteHostFile("menu/z", "z");
    MenuListing* tree = Scan("\\menu");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(DisplayNames(tree), (Names{"Docs", "z"}));
    const MenuEntry& docs = tree->entries[0];
    EXPECT_EQ(docs.flags, DWORD(MEF_FOLDER | MEF_FOLDERSHORTCUT));
    EXPECT_EQ(Narrow(docs.fileName), "Docs.LnK");
    ASSERT_NE(docs.children, nullptr);
    EXPECT_EQ(DisplayNames(docs.children), (Names{"letter", "memo"}));
    EXPECT_EQ(docs.children->entries[0].parent, &docs);
}

TEST_F(MenuTest, ShortcutTargetsDecideWhatAnEntryIs) {
    MakeHostDir("docs");
    WriteHostFile("notes.txt", "n");
    struct Case {
        const char* file;
        const char* target;
        bool folder;
    } cases[] = {
        {"quoted.lnk", "\"\\docs\" /open", true},     // arguments after the quotes dropped
        {"unquoted.lnk", "\\docs /open", false},      // taken whole: names nothing
        {"tofile.lnk", "\\notes.txt", false},         // a shortcut to a file is an item
        {"missing.lnk", "\\gone", false},             // a target that does not exist
        {"docs.lnk.txt", "\\docs", false},            // not a shortcut at all
        {"nodot", "\\docs", false},
    };
    for (const Case& c : cases) WriteShortcut(std::string("menu/") + c.file, c.target);
    WriteHostFile("menu/broken.lnk", "no shortcut text");
    MenuListing* tree = Scan("\\menu");
    ASSERT_NE(tree, nullptr);
    for (const Case& c : cases) {
        const MenuEntry* entry = Find(tree, c.file);
        ASSERT_NE(entry, nullptr) << c.file;
        EXPECT_EQ((entry->flags & MEF_FOLDER) != 0, c.folder) << c.file;
        EXPECT_EQ((entry->flags & MEF_FOLDERSHORTCUT) != 0, c.folder) << c.file;
        if (!c.folder) {
            EXPECT_GE(entry->commandId, DWORD(IDM_FIRSTITEM)) << c.file;
        }
    }
    const MenuEntry* broken = Find(tree, "broken.lnk");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->flags, 0u);
}

TEST_F(MenuTest, FollowingIsOffOnlyInTheFolderReachedThroughAShortcut) {
    MakeHostDir("b");
    WriteHostFile("b/inside", "i");
    WriteShortcut("a/ToB.lnk", "\\b");
    WriteShortcut("a/real/ToB.lnk", "\\b");
    WriteShortcut("menu/ToA.lnk", "\\a");
    MenuListing* tree = Scan("\\menu");
    ASSERT_NE(tree, nullptr);
    const MenuEntry* toA = Find(tree, "ToA.lnk");
    ASSERT_TRUE(toA && (toA->flags & MEF_FOLDERSHORTCUT));

    const MenuEntry* inA = Find(toA->children, "ToB.lnk");
    ASSERT_NE(inA, nullptr);
    EXPECT_EQ(inA->flags, 0u) << "a shortcut directly in the target folder is an item";
    EXPECT_GE(inA->commandId, DWORD(IDM_FIRSTITEM));

    const MenuEntry* real = Find(toA->children, "real");
    ASSERT_TRUE(real && real->flags == MEF_FOLDER);
    const MenuEntry* inReal = Find(real->children, "ToB.lnk");
    ASSERT_NE(inReal, nullptr);
    EXPECT_EQ(inReal->flags, DWORD(MEF_FOLDER | MEF_FOLDERSHORTCUT));
    EXPECT_EQ(DisplayNames(inReal->children), (Names{"inside"}));
}

TEST_F(MenuTest, HiddenEntriesAreLeftOut) {
    WriteHostFile("menu/.secret", "s");
    WriteHostFile("menu/.hiddendir/file", "f");
    WriteHostFile("menu/shown", "s");
    MenuListing* tree = Scan("\\menu");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(DisplayNames(tree), (Names{"shown"}));
    EXPECT_EQ(tree->entries[0].commandId, 16384u);
}

TEST_F(MenuTest, CyclesThroughShortcutsAndSubfoldersEnd) {
    // menu -> sub -> back to menu; menu -> x (by shortcut) -> real -> back to
    // menu; and a shortcut to the folder it stands in, spelt in capitals.
    WriteShortcut("menu/sub/Back.lnk", "\\menu");
    WriteShortcut("menu/ToX.lnk", "\\x");
    WriteShortcut("x/real/ToMenu.lnk", "\\menu");
    WriteShortcut("menu/Self.lnk", "\\MENU");
    WriteHostFile("menu/item", "i");
    MenuListing* tree = Scan("\\menu");
    ASSERT_NE(tree, nullptr);

    const MenuEntry* back = Find(Find(tree, "sub")->children, "Back.lnk");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->flags, 0u) << "the way back is an item that opens the folder";
    const MenuEntry* toX = Find(tree, "ToX.lnk");
    ASSERT_TRUE(toX && (toX->flags & MEF_FOLDERSHORTCUT));
    const MenuEntry* toMenu = Find(Find(toX->children, "real")->children, "ToMenu.lnk");
    ASSERT_NE(toMenu, nullptr);
    EXPECT_EQ(toMenu->flags, 0u);
    const MenuEntry* self = Find(tree, "Self.lnk");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->flags, 0u);

    // Host links back to a folder on the way: two of them once made the
    // scan endless; they are not part of the tree.
    WriteHostFile("loops/item", "i");
    ASSERT_EQ(symlink(".", HostPath("loops/again").c_str()), 0);
    ASSERT_EQ(symlink(".", HostPath("loops/and again").c_str()), 0);
    MenuListing* loops = Scan("\\loops");
    ASSERT_NE(loops, nullptr);
    EXPECT_EQ(DisplayNames(loops), (Names{"item"}));
}

// The tree as lines: one per entry, its path with "/" for a folder and
// "/-" for a folder whose listing is missing. The folder at `cut` is written
// as if its listing were missing; `folders` collects the folders in the
// order the scan makes their blocks (the root first, then depth-first).
void Outline(const MenuListing* listing, const std::string& path, const std::string& cut,
             std::vector<std::string>* lines, std::vector<std::string>* folders = nullptr) {
    if (folders) folders->push_back(path);
    std::vector<const MenuEntry*> subfolders;
    for (DWORD i = 0; i < listing->count; ++i) {
        const MenuEntry& entry = listing->entries[i];
        std::string line = path + "/" + Narrow(entry.fileName);
        if (!(entry.flags & MEF_FOLDER)) {
            lines->push_back(line);
        } else if (!entry.children || line == cut) {
            lines->push_back(line + "/-");
        } else {
            lines->push_back(line + "/");
            subfolders.push_back(&entry);
        }
    }
    for (const MenuEntry* entry : subfolders)
        Outline(entry->children, path + "/" + Narrow(entry->fileName), cut, lines, folders);
}

// Each allocation of the scan fails in turn: the root's gives no tree and
// uses no identifier; any other leaves exactly that folder without its
// listing and the rest of the tree whole. Nothing leaks either way. On one
// processor the blocks are made depth-first; with the subfolders shared out
// to threads, in no set order.
TEST_F(MenuTest, EachFailedAllocationLeavesOnlyItsFolderWithoutListingAndNoLeak) {
    WriteHostFile("menu/a", "a");
    WriteHostFile("menu/sub/b", "b");
    WriteHostFile("menu/sub/deeper/c", "c");
    WriteHostFile("menu/sub/other/d", "d");
    WriteHostFile("menu/zed/e", "e");
    WriteShortcut("menu/Docs.lnk", "\\docs");
    WriteHostFile("docs/f", "f");
    WriteHostFile("docs/more/g", "g");

    MenuListing* whole = Scan("\\menu");
    ASSERT_NE(whole, nullptr);
    std::vector<std::string> wholeLines, folders;
    Outline(whole, "", "", &wholeLines, &folders);
    ASSERT_EQ(folders.size(), 7u) << "the fixture is not the tree it means to be";

    for (bool oneProcessor : {true, false}) {
        std::unique_ptr<OneProcessor> pinned(oneProcessor ? new OneProcessor : nullptr);
        long before = LiveAllocations();
        size_t run = 0;
        std::vector<std::string> cuts;
        long runs = FailEachAllocationInTurn([&] {
            DWORD ids = IDM_FIRSTITEM;
            MenuListing* scanned = ScanMenuFolder(u"\\menu", ids, nullptr, TRUE);
            bool failed = AnAllocationFailed();
            std::vector<std::string> lines;
            if (scanned) Outline(scanned, "", "", &lines);
            if (failed && run == 0) {
                EXPECT_EQ(scanned, nullptr);
                EXPECT_EQ(ids, DWORD(IDM_FIRSTITEM));
            } else if (scanned && !failed) {
                EXPECT_EQ(lines, wholeLines);
            } else if (scanned && run < folders.size()) {
                // Exactly one folder is without its listing.
                size_t found = cuts.size();
                for (size_t f = 1; f < folders.size(); ++f) {
                    std::vector<std::string> expected;
                    Outline(whole, "", folders[f], &expected);
                    if (lines == expected) cuts.push_back(folders[f]);
                }
                ASSERT_EQ(cuts.size(), found + 1) << "run " << run;
                if (oneProcessor) {
                    EXPECT_EQ(cuts.back(), folders[run]);
                }
            } else {
                ADD_FAILURE() << "no tree, or a failure past the last folder";
            }
            FreeMenuListing(scanned);
            EXPECT_EQ(LiveAllocations(), before);
            ++run;
        });
        EXPECT_EQ(runs, long(folders.size()) + 1) << "one block per folder, then a whole scan";
        if (oneProcessor) {
            EXPECT_EQ(cuts, std::vector<std::string>(folders.begin() + 1, folders.end()));
        }
    }
    FreeMenuListing(nullptr);
}

TEST_F(MenuTest, OverlongPathsAreLeftOutWithoutOverflow) {
    // \menu\<200 characters> holds a name that still fits (259 in all) and
    // one that does not; a folder whose pattern would not fit is empty.
    std::string deep(200, 'd');
    std::string fits(259 - 6 - 200 - 1, 'f');
    WriteHostFile("menu/" + deep + "/" + fits, "f");
    WriteHostFile("menu/" + deep + "/" + fits + "g", "g");
    std::string tooDeep(255 - 6 - 1, 'e');  // \menu\eee... is 254: "\*.*" makes 258
    WriteHostFile("menu/" + tooDeep + "/x", "x");
    std::string noRoom(256 - 6, 'n');  // \menu\nnn... is 256: no room for "\*.*"
    WriteHostFile("menu/" + noRoom + "/x", "x");
    MenuListing* tree = Scan("\\menu");
    ASSERT_NE(tree, nullptr);
    const MenuEntry* d = Find(tree, deep);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(DisplayNames(d->children), (Names{fits}));
    EXPECT_EQ(Find(tree, tooDeep)->children->count, 1u);
    EXPECT_EQ(Find(tree, noRoom)->children->count, 0u);
}

TEST_F(MenuTest, FolderThatChangesBetweenThePassesNeverOverruns) {
    WriteHostFile("menu/a", "a");
    WriteHostFile("menu/b", "b");
    FolderMeasure room = MeasureMenuFolder(u"\\menu");
    ASSERT_EQ(room.count, 2u);
    ASSERT_EQ(room.poolChars, 8u);

    // More entries and longer names than counted: the block made for the
    // first pass is filled as far as it goes (the sanitizer watches its end).
    WriteHostFile("menu/a much longer name", "c");
    WriteHostFile("menu/0", "d");
    WriteHostFile("menu/1", "e");
    MenuListing* grown = (MenuListing*)LocalAlloc(LPTR, MenuListingSize(room.count, room.poolChars));
    DWORD counter = IDM_FIRSTITEM;
    ScanChain chain = {u"\\menu", nullptr, 0};
    DWORD filled = FillMenuListing(grown, room, u"\\menu", counter, nullptr, TRUE, &chain);
    EXPECT_EQ(filled, grown->count);
    EXPECT_LE(filled, 2u);
    EXPECT_GE(filled, 1u);
    EXPECT_EQ(counter, IDM_FIRSTITEM + filled);
    FreeMenuListing(grown);

    // Fewer entries than counted: only those filled are counted.
    room = MeasureMenuFolder(u"\\menu");
    ASSERT_EQ(room.count, 5u);
    ASSERT_TRUE(DeleteFileW(u"\\menu\\a much longer name"));
    ASSERT_TRUE(DeleteFileW(u"\\menu\\0"));
    MenuListing* shrunk = (MenuListing*)LocalAlloc(LPTR, MenuListingSize(room.count, room.poolChars));
    counter = IDM_FIRSTITEM;
    EXPECT_EQ(FillMenuListing(shrunk, room, u"\\menu", counter, nullptr, TRUE, &chain), 3u);
    EXPECT_EQ(shrunk->count, 3u);
    for (DWORD i = 0; i < shrunk->count; ++i) EXPECT_NE(shrunk->entries[i].fileName, nullptr);
    FreeMenuListing(shrunk);
}

TEST_F(MenuTest, IdentifiersStopAtTheLastOneWmCommandCarries) {
    WriteHostFile("menu/a", "a");
    WriteHostFile("menu/b", "b");
    WriteHostFile("menu/c", "c");
    DWORD counter = IDM_LASTITEM - 1;
    MenuListing* tree = ScanMenuFolder(u"\\menu", counter, nullptr, TRUE);
    ASSERT_NE(tree, nullptr);
    trees_.push_back(tree);
    EXPECT_EQ(Find(tree, "a")->commandId, DWORD(IDM_LASTITEM - 1));
    EXPECT_EQ(Find(tree, "b")->commandId, DWORD(IDM_LASTITEM));
    EXPECT_EQ(Find(tree, "c")->commandId, DWORD(IDM_NONE));
}

TEST_F(MenuTest, FileTheShellCannotDescribeKeepsItsNameAndAnIcon) {
    // Found by the enumeration, gone when the shell is asked about it.
    WIN32_FIND_DATAW found = {};
    found.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    lstrcpyW(found.cFileName, u"vanished.txt");
    SHFILEINFO info = {};
    DescribeMenuEntry(u"\\menu\\vanished.txt", found, SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_SMALLICON, &info);
    EXPECT_EQ(Narrow(info.szDisplayName), "vanished.txt");
    EXPECT_GE(info.iIcon, 0);

    // A file that is there is described by the shell.
    WriteHostFile("menu/Notes.lnk", "9#\\notes.x");
    lstrcpyW(found.cFileName, u"Notes.lnk");
    DescribeMenuEntry(u"\\menu\\Notes.lnk", found, SHGFI_DISPLAYNAME, &info);
    EXPECT_EQ(Narrow(info.szDisplayName), "Notes");
}

}  // namespace
