// Shortcut targets and the extension by which a shortcut is recognised.
#include "menu_fixture.h"

namespace {

TEST(UpperExtension, TakesTheLastDotWithinTheSizeAndUpperCasesAsciiOnly) {
    struct Case {
        const char16_t* path;
        int size;
        const char16_t* extension;  // null: no dot found
        int dotAt;
    } cases[] = {
        {u"\\menu\\Notes.LnK", MAX_PATH, u".LNK", 11},
        {u"\\menu\\a.lnk.txt", MAX_PATH, u".TXT", 11},
        {u"\\menu\\noext", MAX_PATH, nullptr, 0},
        {u"\\my.folder\\noext", MAX_PATH, u".FOLDER\\NOEXT", 3},  // a dot in a folder name counts
        {u"\\menu\\caf\u00e9.lnk", MAX_PATH, u".LNK", 10},
        {u"\\menu\\x.\u00e9a", MAX_PATH, u".\u00e9A", 7},
        {u"\\menu\\x.lnk", 5, u".LNK", 7},   // four characters looked at: ".lnk"
        {u"\\menu\\x.lnk", 4, nullptr, 0},   // three: "lnk", no dot
        {u"", MAX_PATH, nullptr, 0},
    };
    for (const Case& c : cases) {
        WCHAR out[MAX_PATH] = u"untouched";
        LPCWSTR dot = GetUpperExtension(c.path, out, c.size);
        if (!c.extension) {
            EXPECT_EQ(dot, nullptr) << Narrow(c.path);
            EXPECT_EQ(Narrow(out), "untouched");
        } else {
            ASSERT_NE(dot, nullptr) << Narrow(c.path);
            EXPECT_EQ(dot - c.path, c.dotAt) << Narrow(c.path);
            EXPECT_EQ(std::u16string(out), std::u16string(c.extension)) << Narrow(c.path);
        }
    }
}

TEST_F(MenuTest, ShortcutTargetTakesTheQuotedPathOrTheWholeText) {
    struct Case {
        const char* name;
        std::string text;  // the shortcut's target text
        int size;
        bool ok;
        std::string target;  // after the call
    } cases[] = {
        {"quoted.lnk", "\"\\Program Files\\App\\app.exe\" /s", MAX_PATH, true, "\\Program Files\\App\\app.exe"},
        {"unclosed.lnk", "\"\\docs", MAX_PATH, true, "\\docs"},
        {"plain.lnk", "\\docs /open", MAX_PATH, true, "\\docs /open"},
        {"quotedfits.LNK", "\"abcd\" x", 5, true, "abcd"},
        {"quotedfull.lnk", "\"abcde\" x", 5, false, ""},       // did not fit: emptied
        {"plainfits.Lnk", "abcd", 5, true, "abcd"},
        {"plainfull.lnk", "abcde", 5, false, "untouched"},      // did not fit: untouched
        {"empty.lnk", "\"\" /x", MAX_PATH, false, ""},          // names nothing
        {"notlnk.lnk.txt", "\\docs", MAX_PATH, false, "untouched"},
        {"nodot", "\\docs", MAX_PATH, false, "untouched"},
    };
    for (const Case& c : cases) WriteShortcut(std::string("s/") + c.name, c.text);
    WriteHostFile("s/garbage.lnk", "not a shortcut");
    for (const Case& c : cases) {
        std::u16string path = u"\\s\\" + Wide(c.name);
        WCHAR target[MAX_PATH] = u"untouched";
        EXPECT_EQ(ReadShortcutTarget(path.c_str(), target, c.size) != 0, c.ok) << c.name;
        EXPECT_EQ(Narrow(target), c.target) << c.name;
    }
    WCHAR target[MAX_PATH] = u"untouched";
    EXPECT_FALSE(ReadShortcutTarget(u"\\s\\garbage.lnk", target, MAX_PATH));
    EXPECT_FALSE(ReadShortcutTarget(u"\\s\\missing.lnk", target, MAX_PATH));
    EXPECT_EQ(Narrow(target), "untouched");
}

}  // namespace
