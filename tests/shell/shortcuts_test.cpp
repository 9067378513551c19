// The device's shortcut text: reading real device files, writing, round
// trips through the API and through devctl in a process of its own.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "device.h"
#include "device_fixture.h"
#include "kernel/text.h"
#include "shell/command_line.h"
#include "shell/shortcut_format.h"

namespace {

class ShortcutTest : public DeviceTest {
protected:
    std::string ReadHost(const std::string& relative) {
        std::ifstream in(HostPath(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Devctl() const { return std::string(ORBILO_BINARY_DIR) + "/bin/devctl"; }
};

TEST(ShortcutFormat, ReadsDeviceShortcutsAsTheyCome) {
    struct Case {
        std::string content;
        bool ok;
        std::u16string target;
    } cases[] = {
        {"23#\"\\Windows\\pword.exe\"", true, u"\"\\Windows\\pword.exe\""},
        {"23#\"\\Windows\\pword.exe\"\r\n", true, u"\"\\Windows\\pword.exe\""},
        {"15#\\Windows\\a.exe\n", true, u"\\Windows\\a.exe"},
        {"99#\\Windows\\a.exe", true, u"\\Windows\\a.exe"},  // a wrong N is ignored
        {"3#\\Windows\\a.exe /s", true, u"\\Windows\\a.exe /s"},
        {"12#\\M\xFCll\\x.txt", true, u"\\M\u00FCll\\x.txt"},  // single-byte text
        {"12#\\M\xC3\xBCll\\x.txt", true, u"\\M\u00FCll\\x.txt"},
        {std::string("\xFF\xFE" "2\0#\0\\\0a\0", 10), true, u"\\a"},
        {"\xEF\xBB\xBF" "6#\\x.txt", true, u"\\x.txt"},           // a UTF-8 mark is no part of the text
        {"\xEF\xBB\xBF" "6#\\M\xFCll", true, u"\\M\u00FCll"},  // nor when the rest is single-byte
        {"#\\Windows\\a.exe", false, u""},
        {"12#", false, u""},
        {"12#\r\n", false, u""},
        {"not a shortcut", false, u""},
        {"", false, u""},
    };
    for (const Case& c : cases) {
        std::u16string target;
        EXPECT_EQ(ParseShortcut(c.content, &target), c.ok) << c.content;
        if (c.ok) {
            EXPECT_EQ(target, c.target) << c.content;
        }
    }
    EXPECT_EQ(FormatShortcut(u"\"\\Program Files\\kivra.exe\" /s"), "29#\"\\Program Files\\kivra.exe\" /s");
}

bool NoPathExists(const std::u16string&) { return false; }
bool EveryPathExists(const std::u16string&) { return true; }

TEST(ShortcutFormat, SplitsTheTargetIntoPathAndArguments) {
    struct Case {
        std::u16string target;
        bool (*exists)(const std::u16string&);
        std::u16string path, arguments;
    } cases[] = {
        {u"\"\\Program Files\\kivra.exe\" /s", NoPathExists, u"\\Program Files\\kivra.exe", u"/s"},
        {u"\"\\Windows\\a b.exe\"", NoPathExists, u"\\Windows\\a b.exe", u""},
        {u"\\Windows\\calc.exe -x y", NoPathExists, u"\\Windows\\calc.exe", u"-x y"},
        {u"\\My Documents\\a b.txt", EveryPathExists, u"\\My Documents\\a b.txt", u""},
        {u"\"unterminated", NoPathExists, u"unterminated", u""},
        {u"gedit --new-window", NoPathExists, u"gedit", u"--new-window"},
    };
    for (const Case& c : cases) {
        ShortcutCommand command = SplitShortcutTarget(c.target, c.exists);
        EXPECT_EQ(command.path, c.path);
        EXPECT_EQ(command.arguments, c.arguments);
    }
}

TEST(CommandLine, SplitsByTheDevicesQuotingRules) {
    struct Case {
        std::u16string line;
        std::vector<std::u16string> args;
    } cases[] = {
        {u"", {}},
        {u"  a  b\tc ", {u"a", u"b", u"c"}},
        {u"\"\\Program Files\\x.exe\" /s", {u"\\Program Files\\x.exe", u"/s"}},
        {u"a\\\\b \\\"q\\\"", {u"a\\\\b", u"\"q\""}},
        {u"\"a\\\\\" b", {u"a\\", u"b"}},
        {u"\"say \"\"hi\"\"\"", {u"say \"hi\""}},
        {u"ab\"c d\"e", {u"abc de"}},
        {u"\"\"", {u""}},
        {u"$(touch x); rm -rf ~", {u"$(touch", u"x);", u"rm", u"-rf", u"~"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args);
    // Quoting gives every argument back unchanged.
    std::vector<std::u16string> hard = {u"", u"plain", u"two words", u"q\"uote", u"tail\\", u"\\\\\"", u"a\\b c\\"};
    std::u16string line;
    for (auto& arg : hard) line += QuoteArgument(arg) + u" ";
    EXPECT_EQ(SplitCommandLine(line), hard);
}

TEST_F(ShortcutTest, CreatedShortcutReadsBack) {
    MakeHostDir("Windows/StartUp");
    WCHAR path[] = u"\\Windows\\StartUp\\Orbilo.lnk";
    WCHAR target[] = u"\"\\Program Files\\Orbilo\\kivra.exe\" /s";
    ASSERT_TRUE(SHCreateShortcut(path, target));
    EXPECT_EQ(ReadHost("Windows/StartUp/Orbilo.lnk"), "36#\"\\Program Files\\Orbilo\\kivra.exe\" /s");
    WCHAR read[MAX_PATH];
    ASSERT_TRUE(SHGetShortcutTarget(u"\\windows\\startup\\ORBILO.LNK", read, MAX_PATH));
    EXPECT_EQ(std::u16string(read), target);
    // Replacing works; a buffer too small fails without a cut target.
    WCHAR other[] = u"\\Windows\\Zürich.exe";
    ASSERT_TRUE(SHCreateShortcut(path, other));
    ASSERT_TRUE(SHGetShortcutTarget(path, read, MAX_PATH));
    EXPECT_EQ(std::u16string(read), other);
    EXPECT_FALSE(SHGetShortcutTarget(path, read, 5));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_FALSE(SHGetShortcutTarget(u"\\Windows\\StartUp\\none.lnk", read, MAX_PATH));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    WCHAR nowhere[] = u"\\No Folder\\x.lnk";
    EXPECT_FALSE(SHCreateShortcut(nowhere, other));
}

TEST_F(ShortcutTest, FilesThatAreNoShortcutAreRefusedWithTheirReason) {
    std::string target = "\\Windows\\x.exe";
    std::string line = "14#" + target + "\r\n";
    std::string fits = line + std::string(4096 - line.size(), 'x');  // 4,096 bytes in all
    WriteHostFile("s/fits.lnk", fits);
    WriteHostFile("s/large.lnk", fits + " ");
    WriteHostFile("s/empty.lnk", "");
    MakeHostDir("s/folder.lnk");
    ASSERT_EQ(mkfifo(HostPath("s/pipe.lnk").c_str(), 0644), 0);  // must not wait for a writer
    struct Case {
        const char16_t* path;
        DWORD error;  // 0: read
    } cases[] = {
        {u"\\s\\fits.lnk", 0},
        {u"\\S\\FITS.LNK", 0},
        {u"\\s\\large.lnk", ERROR_BAD_FORMAT},
        {u"\\s\\empty.lnk", ERROR_BAD_FORMAT},
        {u"\\s\\folder.lnk", ERROR_ACCESS_DENIED},
        {u"\\s\\pipe.lnk", ERROR_ACCESS_DENIED},
        {u"\\s\\none.lnk", ERROR_FILE_NOT_FOUND},
        {u"\\none\\x.lnk", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        WCHAR read[MAX_PATH] = u"untouched";
        SetLastError(12345);
        BOOL ok = SHGetShortcutTarget(c.path, read, MAX_PATH);
        EXPECT_EQ(ok, c.error == 0) << ToUtf8(c.path);
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error) << ToUtf8(c.path);
            EXPECT_EQ(std::u16string(read), u"untouched");
        } else {
            EXPECT_EQ(std::u16string(read), u"\\Windows\\x.exe");
        }
    }
}

TEST_F(ShortcutTest, RoundTripsThroughDevctl) {
    MakeHostDir("Windows");
    std::string out;
    ASSERT_EQ(RunProgram({Devctl(), "--device", DeviceDir(), "shortcut", "create", "\\Windows\\Pocket Word.lnk",
                          "\"\\Windows\\pword.exe\" -new \"a b\""}),
              0);
    WCHAR read[MAX_PATH];
    ASSERT_TRUE(SHGetShortcutTarget(u"\\Windows\\pocket word.lnk", read, MAX_PATH));
    EXPECT_EQ(std::u16string(read), u"\"\\Windows\\pword.exe\" -new \"a b\"");

    WCHAR path[] = u"\\Windows\\Notes.lnk";
    WCHAR target[] = u"\\Windows\\notes é.exe";
    ASSERT_TRUE(SHCreateShortcut(path, target));
    ASSERT_EQ(RunProgram({Devctl(), "--device", DeviceDir(), "shortcut", "read", "\\WINDOWS\\notes.lnk"}, &out), 0);
    EXPECT_EQ(out, "\\Windows\\notes \xC3\xA9.exe\n");
    EXPECT_EQ(RunProgram({Devctl(), "--device", DeviceDir(), "shortcut", "read", "\\Windows\\none.lnk"}), 2);
    EXPECT_EQ(RunProgram({Devctl(), "--device", DeviceDir(), "shortcut", "create", "\\Windows\\x.lnk"}), 64);
}

}  // namespace
