// SHGetFileInfo: display names, type names and icons by type, and the name
// parts they are judged by.
#include <sys/stat.h>

#include "device.h"
#include "device_fixture.h"
#include "gdi/system_image_list.h"
#include "kernel/text.h"
#include "shell/shell_files.h"

namespace {

class FileInfoTest : public DeviceTest {
protected:
    std::u16string DisplayName(const char16_t* path) {
        SHFILEINFO info{};
        if (!SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_DISPLAYNAME)) return u"<none>";
        return info.szDisplayName;
    }
    int Icon(const char16_t* path) {
        SHFILEINFO info{};
        info.iIcon = -1;
        DWORD_PTR list = SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_SMALLICON);
        EXPECT_EQ(list, reinterpret_cast<DWORD_PTR>(SystemImageList()));
        return info.iIcon;
    }
    void Register(const char16_t* extension, const char16_t* progId, const char16_t* typeName) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, extension, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(progId),
                       DWORD((std::char_traits<char16_t>::length(progId) + 1) * 2));
        RegCloseKey(key);
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, progId, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(typeName),
                       DWORD((std::char_traits<char16_t>::length(typeName) + 1) * 2));
        RegCloseKey(key);
    }
};

TEST_F(FileInfoTest, DisplayNamesAreShownAsOnTheDevice) {
    for (const char* name : {"Notes.lnk", "SHOUT.LNK", "Mixed.LnK", "pword.exe", "readme.txt", "page.htm",
                             "a.lnk.txt", "noext", ".lnk", "Version 1.2"})
        WriteHostFile(std::string("m/") + name, "1#x");
    MakeHostDir("m/My.Folder.lnk");
    Register(u".htm", u"htmlfile", u"Web Page");
    struct Case {
        const char16_t* path;
        const char16_t* display;
    } cases[] = {
        {u"\\m\\Notes.lnk", u"Notes"},
        {u"\\m\\shout.lnk", u"SHOUT"},  // the host's spelling, not the caller's
        {u"\\m\\Mixed.LnK", u"Mixed"},
        {u"\\m\\pword.exe", u"pword"},
        {u"\\m\\readme.txt", u"readme.txt"},  // no type registered: the whole name
        {u"\\m\\page.htm", u"page"},
        {u"\\m\\a.lnk.txt", u"a.lnk.txt"},
        {u"\\m\\noext", u"noext"},
        {u"\\m\\.lnk", u".lnk"},
        {u"\\m\\Version 1.2", u"Version 1.2"},
        {u"\\m\\My.Folder.lnk", u"My.Folder.lnk"},  // a folder keeps its whole name
        {u"\\m\\missing.lnk", u"<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayName(c.path), c.display);
}

TEST_F(FileInfoTest, TypeNamesAndAttributes) {
    WriteHostFile("t/a.lnk", "2#\\x");
    WriteHostFile("t/b.htm", "");
    WriteHostFile("t/c.dat", "");
    MakeHostDir("t/sub");
    Register(u".htm", u"htmlfile", u"Web Page");
    struct Case {
        const char16_t* path;
        const char16_t* type;
        DWORD attributes;
    } cases[] = {
        {u"\\t\\a.lnk", u"Shortcut", SFGAO_FILESYSTEM | SFGAO_LINK},
        {u"\\t\\b.htm", u"Web Page", SFGAO_FILESYSTEM},
        {u"\\t\\c.dat", u"DAT File", SFGAO_FILESYSTEM},
        {u"\\t\\sub", u"Folder", SFGAO_FILESYSTEM | SFGAO_FOLDER},
    };
    for (const Case& c : cases) {
        SHFILEINFO info{};
        ASSERT_NE(SHGetFileInfo(c.path, 0, &info, sizeof info, SHGFI_TYPENAME | SHGFI_ATTRIBUTES), 0u);
        EXPECT_EQ(std::u16string(info.szTypeName), c.type);
        EXPECT_EQ(info.dwAttributes, c.attributes);
    }
}

TEST_F(FileInfoTest, IconsFollowTheTypeAndStayStable) {
    WriteHostFile("i/a.txt", "");
    WriteHostFile("i/b.TXT", "");
    WriteHostFile("i/c.png", "");
    WriteHostFile("i/prog.exe", "");
    WriteHostFile("i/script", "#!/bin/sh\n");
    chmod(HostPath("i/script").c_str(), 0755);
    MakeHostDir("i/dir1");
    MakeHostDir("i/dir2");
    WriteHostFile("i/to-dir.lnk", "7#\\i\\dir1");
    WriteHostFile("i/to-text.lnk", "8#\\i\\a.txt");
    WriteHostFile("i/to-prog.lnk", "13#\"\\i\\prog.exe\" -x");
    WriteHostFile("i/broken.lnk", "9#\\missing");

    int text = Icon(u"\\i\\a.txt");
    EXPECT_EQ(Icon(u"\\i\\b.TXT"), text);
    EXPECT_EQ(Icon(u"\\i\\to-text.lnk"), text);
    int folder = Icon(u"\\i\\dir1");
    EXPECT_EQ(Icon(u"\\i\\dir2"), folder);
    EXPECT_EQ(Icon(u"\\i\\to-dir.lnk"), folder);
    int program = Icon(u"\\i\\prog.exe");
    EXPECT_EQ(Icon(u"\\i\\script"), program);
    EXPECT_EQ(Icon(u"\\i\\to-prog.lnk"), program);
    EXPECT_NE(text, folder);
    EXPECT_NE(folder, program);
    EXPECT_NE(Icon(u"\\i\\c.png"), text);
    EXPECT_GE(Icon(u"\\i\\broken.lnk"), 0);
    // Asked again, every type keeps its index.
    EXPECT_EQ(Icon(u"\\i\\a.txt"), text);
    EXPECT_EQ(Icon(u"\\i\\dir1"), folder);
}

TEST_F(FileInfoTest, ShortcutIconFollowsItsTextAfterARewrite) {
    // The icon reuses the text that reading the target has just read: only
    // while the file is still that version.
    MakeHostDir("i/dir");
    WriteHostFile("i/a.txt", "");
    WriteHostFile("i/s.lnk", "8#\\i\\a.txt");
    int text = Icon(u"\\i\\a.txt");
    int folder = Icon(u"\\i\\dir");
    WCHAR target[MAX_PATH];
    ASSERT_TRUE(SHGetShortcutTarget(u"\\i\\s.lnk", target, MAX_PATH));
    EXPECT_EQ(Icon(u"\\i\\s.lnk"), text);

    WCHAR toFolder[] = u"\\i\\dir";
    WCHAR shortcut[] = u"\\i\\s.lnk";
    ASSERT_TRUE(SHCreateShortcut(shortcut, toFolder));  // by this process
    EXPECT_EQ(Icon(u"\\i\\s.lnk"), folder);
    ASSERT_TRUE(SHGetShortcutTarget(u"\\i\\s.lnk", target, MAX_PATH));
    WriteHostFile("i/s.lnk", "10#\\i\\a.txt");  // by another writer on the host
    EXPECT_EQ(Icon(u"\\i\\s.lnk"), text);
}

TEST_F(FileInfoTest, RootGivesTheImageListAndMissingFilesGiveNothing) {
    MakeHostDir("x");
    SHFILEINFO info{};
    DWORD_PTR list = SHGetFileInfo(u"\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    EXPECT_NE(list, 0u);
    EXPECT_EQ(list, reinterpret_cast<DWORD_PTR>(SystemImageList()));
    EXPECT_EQ(SHGetFileInfo(u"\\x\\missing.txt", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON), 0u);
    EXPECT_EQ(SHGetFileInfo(u"\\x\\missing.txt", 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
    // Described from the attributes alone, a missing file still gets a name.
    ASSERT_NE(SHGetFileInfo(u"\\x\\gone.lnk", FILE_ATTRIBUTE_ARCHIVE, &info, sizeof info,
                            SHGFI_DISPLAYNAME | SHGFI_USEFILEATTRIBUTES),
              0u);
    EXPECT_EQ(std::u16string(info.szDisplayName), u"gone");

    // Nor is any file opened then (a bare name once read a shortcut of that
    // name at the root): a shortcut gets the plain shortcut icon.
    MakeHostDir("i/dir");
    WriteHostFile("i/to-dir.lnk", "6#\\i\\dir");
    WriteHostFile("to-dir.lnk", "6#\\i\\dir");
    WriteHostFile("i/broken.lnk", "9#\\missing");
    int folder = Icon(u"\\i\\to-dir.lnk");
    int shortcut = Icon(u"\\i\\broken.lnk");
    ASSERT_NE(folder, shortcut);
    for (const char16_t* path : {u"to-dir.lnk", u"\\i\\to-dir.lnk"}) {
        info.iIcon = -1;
        ASSERT_NE(SHGetFileInfo(path, FILE_ATTRIBUTE_ARCHIVE, &info, sizeof info,
                                SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES),
                  0u);
        EXPECT_EQ(info.iIcon, shortcut) << (path[0] == u'\\' ? "full path" : "bare name");
    }
}

}  // namespace

namespace {

TEST(ShellNames, ExtensionAndLastNameOfAPath) {
    struct Case {
        std::u16string path;
        std::u16string extension;
        std::u16string leaf;
    } cases[] = {
        {u"\\Windows\\Notes.LNK", u".lnk", u"Notes.LNK"},
        {u"a/b.c.TxT", u".txt", u"b.c.TxT"},
        {u"plain", u"", u"plain"},
        {u"\\dir.x\\name", u"", u"name"},       // a dot in a folder is no extension
        {u"\\x\\.profile", u"", u".profile"},   // nor a leading one
        {u"trailing.", u".", u"trailing."},
        {u"\\folder\\", u"", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LowerExtension(c.path), c.extension) << ToUtf8(c.path);
        EXPECT_EQ(FileNamePart(c.path), c.leaf) << ToUtf8(c.path);
    }
}

}  // namespace
