// Command lookup, path rebuilding and launch of chosen items, on real files
// and real host programs started through the device's shell.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "launch.h"
#include "menu_fixture.h"

namespace {

class LaunchTest : public MenuTest {
protected:
    void TearDown() override {
        g_app.menuTree = nullptr;
        g_app.menuFolder = nullptr;
        MenuTest::TearDown();
    }
    // Scans `devicePath` as the launcher's tree.
    MenuListing* UseTree(const std::string& devicePath) {
        folder_ = Wide(devicePath);
        g_app.menuFolder = folder_.data();
        g_app.menuTree = Scan(devicePath);
        return g_app.menuTree;
    }
    std::string PathOf(const MenuEntry* entry, int size = MAX_PATH) {
        std::vector<WCHAR> buffer(size_t(size) + 8, u'#');
        int length = BuildEntryPath(buffer.data(), size, entry, g_app.menuFolder);
        EXPECT_EQ(length, lstrlenW(buffer.data()));
        EXPECT_LT(length, size);
        return Narrow(buffer.data());
    }
    // A host program installed on the device that writes its arguments and
    // its own name to `output` (a host path).
    void InstallWriter(const std::string& relativeToFs, const std::string& output) {
        WriteHostFile(relativeToFs, "#!/bin/sh\nprintf '%s|%s\\n' \"$(basename \"$0\")\" \"$*\" >> '" + output + "'\n");
        chmod(HostPath(relativeToFs).c_str(), 0755);
    }
    static std::string WaitForFile(const std::string& hostPath) {
        for (int i = 0; i < 100; ++i) {
            std::ifstream in(hostPath);
            std::stringstream text;
            text << in.rdbuf();
            if (!text.str().empty()) return text.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }
    std::u16string folder_;
};

TEST_F(LaunchTest, PathsAreRebuiltThroughFolderShortcutsReadAgain) {
    WriteHostFile("docs/letter", "l");
    WriteHostFile("docs/sub/memo", "m");
    WriteShortcut("menu/Docs.lnk", "\"\\docs\" /x");
    WriteHostFile("menu/a", "a");
    MenuListing* tree = UseTree("\\menu");
    ASSERT_NE(tree, nullptr);
    const MenuEntry* docs = Find(tree, "Docs.lnk");
    ASSERT_NE(docs, nullptr);
    const MenuEntry* letter = Find(docs->children, "letter");
    const MenuEntry* memo = Find(Find(docs->children, "sub")->children, "memo");
    ASSERT_TRUE(letter && memo);

    EXPECT_EQ(PathOf(Find(tree, "a")), "\\menu\\a");
    EXPECT_EQ(PathOf(letter), "\\docs\\letter");
    EXPECT_EQ(PathOf(memo), "\\docs\\sub\\memo");
    EXPECT_EQ(PathOf(nullptr), "\\menu");

    // The target is read at launch time, not at the scan.
    WriteShortcut("menu/Docs.lnk", "\\elsewhere");
    EXPECT_EQ(PathOf(letter), "\\elsewhere\\letter");

    // With the shortcut gone the path starts again from nothing, and names
    // another file: that one is not started.
    ASSERT_TRUE(DeleteFileW(u"\\menu\\Docs.lnk"));
    EXPECT_EQ(PathOf(memo), "\\sub\\memo");
    std::string output = HostPath("started.txt");
    InstallWriter("sub/memo", output);
    EXPECT_FALSE(LaunchMenuEntry(nullptr, memo));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(LaunchTest, ComponentsAreAppendedOnlyWhileThePathFits) {
    // Entries made by hand: only the path arithmetic is looked at here.
    MenuEntry folder = {};
    folder.flags = MEF_FOLDER;
    WCHAR folderName[] = u"f";
    folder.fileName = folderName;
    MenuEntry item = {};
    item.parent = &folder;
    std::u16string name;

    struct Case {
        size_t rootLength;
        size_t nameLength;
        size_t expectedLength;  // of the path built; 0 for the root alone
    } cases[] = {
        {10, 5, 10 + 2 + 1 + 5},
        {250, 258 - 250 - 3, 258},  // exactly 258: whole
        {250, 259 - 250 - 3, 252},  // 259 would be needed: the enclosing folder
        {258, 1, 0},                // a root of 258 is used, but nothing fits behind it
        {259, 3, 6},                // a root of 259 is not used: "\f\abc"
    };
    for (const Case& c : cases) {
        std::u16string root = u"\\" + std::u16string(c.rootLength - 1, u'r');
        name = std::u16string(c.nameLength, u'n');
        item.fileName = name.data();
        g_app.menuFolder = root.data();
        WCHAR buffer[MAX_PATH];
        int length = BuildEntryPath(buffer, MAX_PATH, &item, root.data());
        size_t expected = c.expectedLength ? c.expectedLength : c.rootLength;
        EXPECT_EQ(size_t(length), expected) << c.rootLength << "+" << c.nameLength;
        EXPECT_EQ(size_t(lstrlenW(buffer)), expected);
        g_app.menuFolder = nullptr;
    }

    // A small buffer is never overrun.
    std::u16string root = u"\\menu";
    name = u"item";
    item.fileName = name.data();
    WCHAR small[9];
    EXPECT_EQ(BuildEntryPath(small, 9, &item, root.data()), 5 + 2);  // at most size - 2
    EXPECT_EQ(Narrow(small), "\\menu\\f");
    EXPECT_EQ(BuildEntryPath(small, 8, &item, root.data()), 5);
    EXPECT_EQ(Narrow(small), "\\menu");
    EXPECT_EQ(BuildEntryPath(small, 1, &item, root.data()), 0);
    EXPECT_EQ(small[0], 0);
}

TEST_F(LaunchTest, LookupFindsOnlyIdentifiersOfTheTree) {
    WriteHostFile("menu/a", "a");
    WriteHostFile("menu/sub/b", "b");
    MakeHostDir("menu/empty");

    EXPECT_FALSE(LaunchMenuCommand(nullptr, IDM_FIRSTITEM)) << "no tree yet";
    MenuListing* tree = UseTree("\\menu");
    ASSERT_NE(tree, nullptr);
    const MenuEntry* b = Find(Find(tree, "sub")->children, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FindMenuEntry(tree->entries, tree->count, b->commandId), b);
    EXPECT_EQ(FindMenuEntry(tree->entries, tree->count, Find(tree, "a")->commandId), Find(tree, "a"));
    for (DWORD id : {DWORD(0), DWORD(IDM_SETTINGS), DWORD(IDM_FIRSTITEM - 1), DWORD(IDM_FIRSTITEM + 2),
                     DWORD(IDM_FIRSTITEM + 0x10000)}) {
        EXPECT_EQ(FindMenuEntry(tree->entries, tree->count, id), nullptr) << id;
        EXPECT_FALSE(LaunchMenuCommand(nullptr, id)) << id;
    }
    EXPECT_EQ(FindMenuEntry(nullptr, 3, IDM_FIRSTITEM), nullptr);

    // A folder whose block could not be made is passed over.
    MenuEntry* sub = const_cast<MenuEntry*>(Find(tree, "sub"));
    MenuListing* children = sub->children;
    sub->children = nullptr;
    EXPECT_EQ(FindMenuEntry(tree->entries, tree->count, b->commandId), nullptr);
    EXPECT_EQ(FindMenuEntry(tree->entries, tree->count, Find(tree, "a")->commandId), Find(tree, "a"));
    sub->children = children;
}

TEST_F(LaunchTest, ItemWithoutIdentifierIsNeverFound) {
    WriteHostFile("menu/a", "a");
    WriteHostFile("menu/b", "b");
    folder_ = u"\\menu";
    g_app.menuFolder = folder_.data();
    DWORD counter = IDM_LASTITEM;
    g_app.menuTree = ScanMenuFolder(folder_.c_str(), counter, nullptr, TRUE);
    ASSERT_NE(g_app.menuTree, nullptr);
    trees_.push_back(g_app.menuTree);
    const MenuEntry* b = Find(g_app.menuTree, "b");
    ASSERT_EQ(b->commandId, DWORD(IDM_NONE));
    // 65536 arrives as 0 in WM_COMMAND's 16 bits: it must open nothing.
    EXPECT_FALSE(LaunchMenuCommand(nullptr, LOWORD(IDM_LASTITEM + 1)));
    EXPECT_EQ(FindMenuEntry(g_app.menuTree->entries, g_app.menuTree->count, IDM_NONE), nullptr);
}

TEST_F(LaunchTest, ChosenItemStartsTheRealProgram) {
    std::string output = HostPath("started.txt");
    InstallWriter("menu/writer.exe", output);
    InstallWriter("tools/tool.exe", output);
    WriteShortcut("menu/Tools.lnk", "\\tools");
    MenuListing* tree = UseTree("\\menu");
    ASSERT_NE(tree, nullptr);
    const MenuEntry* writer = Find(tree, "writer.exe");
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(LaunchMenuCommand(nullptr, writer->commandId));
    EXPECT_EQ(WaitForFile(output), "writer.exe|\n");

    std::filesystem::remove(output);
    const MenuEntry* tool = Find(Find(tree, "Tools.lnk")->children, "tool.exe");
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(LaunchMenuCommand(nullptr, tool->commandId));
    EXPECT_EQ(WaitForFile(output), "tool.exe|\n");
}

TEST_F(LaunchTest, HostileFileNameOpensThatFileAndRunsNothingElse) {
    std::string output = HostPath("started.txt");
    std::string hostile = "$(touch HOSTILE); `touch HOSTILE` & touch HOSTILE #.exe";
    InstallWriter("menu/" + hostile, output);
    MenuListing* tree = UseTree("\\menu");
    ASSERT_NE(tree, nullptr);
    const MenuEntry* entry = Find(tree, hostile);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(LaunchMenuCommand(nullptr, entry->commandId));
    EXPECT_EQ(WaitForFile(output), hostile + "|\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    for (const std::string& where : {std::string(cwd), HostPath(""), HostPath("menu"), DeviceDir()}) {
        EXPECT_FALSE(std::filesystem::exists(where + "/HOSTILE")) << where;
    }
}

}  // namespace
