// The menutree tool, run as its own process on a device made here.
#include "menu_fixture.h"

namespace {

class MenutreeToolTest : public MenuTest {
protected:
    std::string Run(std::vector<std::string> args, int expectedExit = 0) {
        std::vector<std::string> argv{std::string(ORBILO_BINARY_DIR) + "/bin/menutree", "--device", DeviceDir()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string output;
        EXPECT_EQ(RunProgram(argv, &output), expectedExit);
        return output;
    }
};

TEST_F(MenutreeToolTest, PrintsIdsOrderFlagsAndNames) {
    WriteHostFile("menu/b", "b");
    WriteHostFile("menu/a", "a");
    WriteHostFile("menu/s/x", "x");
    WriteHostFile("docs/letter", "l");
    WriteShortcut("menu/Docs.LnK", "\"\\docs\" /x");
    WriteShortcut("menu/Notes.lnk", "\\notes.exe");
    EXPECT_EQ(Run({"\\menu"}),
              "-\tFS\tDocs\tDocs.LnK\n"
              "  16387\t-\tletter\tletter\n"
              "-\tF\ts\ts\n"
              "  16388\t-\tx\tx\n"
              "16385\t-\ta\ta\n"
              "16384\t-\tb\tb\n"
              "16386\t-\tNotes\tNotes.lnk\n");
}

TEST_F(MenutreeToolTest, DefaultsToTheFolderTheSettingsName) {
    WriteHostFile("custom/only", "o");
    ASSERT_EQ(SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\custom"), 0);
    EXPECT_EQ(Run({}), "16384\t-\tonly\tonly\n");
    EXPECT_EQ(Run({"\\nowhere"}), "");
    Run({"one", "two"}, 2);
}

}  // namespace
