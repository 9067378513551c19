// Device paths on the host: case, "..", the root's edge, long paths, names
// that are not UTF-8, and symbolic links that lead outside.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "device.h"
#include "device_fixture.h"
#include "files/host_names.h"
#include "files/paths.h"

namespace {

class PathTest : public DeviceTest {};

TEST_F(PathTest, ResolvesToHostSpellingWithoutRegardToCase) {
    WriteHostFile("Windows/Start Menu/Notes.lnk", "x");
    struct Case {
        const char16_t* device;
        const char* host;  // below fs/
    } cases[] = {
        {u"\\Windows\\Start Menu\\Notes.lnk", "Windows/Start Menu/Notes.lnk"},
        {u"\\WINDOWS\\start menu\\NOTES.LNK", "Windows/Start Menu/Notes.lnk"},
        {u"/windows/Start Menu/notes.lnk", "Windows/Start Menu/Notes.lnk"},
        {u"\\Windows\\..\\..\\..\\Windows\\.\\Start Menu", "Windows/Start Menu"},
        {u"\\..\\..\\etc\\passwd", "etc/passwd"},
        {u"\\windows\\New Folder\\new.txt", "Windows/New Folder/new.txt"},
        {u"\\", ""},
    };
    for (const Case& c : cases) {
        std::string host;
        ASSERT_TRUE(ResolveDevicePath(c.device, &host));
        std::string want = c.host[0] ? HostPath(c.host) : DeviceDir() + "/fs";
        EXPECT_EQ(host, want);
    }
}

TEST_F(PathTest, NamesThatDifferOnlyInCasePreferTheExactSpelling) {
    WriteHostFile("dir/readme.TXT", "upper");
    WriteHostFile("dir/README.txt", "lower");
    std::string host;
    ASSERT_TRUE(ResolveDevicePath(u"\\dir\\readme.TXT", &host));
    EXPECT_EQ(host, HostPath("dir/readme.TXT"));
    ASSERT_TRUE(ResolveDevicePath(u"\\dir\\README.txt", &host));
    EXPECT_EQ(host, HostPath("dir/README.txt"));
    // Neither spelling: the first in byte order, every time.
    ASSERT_TRUE(ResolveDevicePath(u"\\DIR\\Readme.Txt", &host));
    EXPECT_EQ(host, HostPath("dir/README.txt"));
}

TEST_F(PathTest, PathsOf260CharactersOrMoreAreRefused) {
    std::u16string path = u"\\" + std::u16string(258, u'a');  // 259 characters
    DeviceLocation location;
    EXPECT_EQ(LocateDevicePath(path.c_str(), &location), 0u);
    path += u"b";
    EXPECT_EQ(LocateDevicePath(path.c_str(), &location), DWORD(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILENAME_EXCED_RANGE));
}

TEST_F(PathTest, ThePathWithTheMostNamesIsSplitWhole) {
    // 129 one-letter names in 258 characters, the most a usable path holds.
    std::u16string deep;
    for (int i = 0; i < 129; ++i) deep += u"\\a";
    std::string host;
    ASSERT_TRUE(ResolveDevicePath(deep.c_str(), &host));
    std::string expected = HostPath("a");
    for (int i = 1; i < 129; ++i) expected += "/a";
    EXPECT_EQ(host, expected);
    // Each ".." takes one name off again: 127 names, then one less.
    std::u16string back = deep.substr(0, 2 * 127) + u"\\..";
    ASSERT_TRUE(ResolveDevicePath(back.c_str(), &host));
    EXPECT_EQ(host, expected.substr(0, expected.size() - 2 * 3));
}

TEST_F(PathTest, HostNamesThatAreNotUtf8MapBackToThemselves) {
    const std::string names[] = {"caf\xE9.txt", "caf\xC3\xA9.txt", "back\\slash", "\xFF\xFE", "\xED\xB2\x80",
                                 "ok.txt"};
    std::u16string seen[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i) {
        WriteHostFile("odd/" + names[i], names[i]);
        seen[i] = DeviceNameFromHost(names[i]);
        std::string back;
        ASSERT_TRUE(HostNameFromDevice(seen[i], &back));
        EXPECT_EQ(back, names[i]);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(seen[i], seen[j]) << i << " " << j;
        // The device reaches the very file through its mapped name.
        std::u16string device = u"\\odd\\" + seen[i];
        HANDLE file = CreateFileW(device.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << i;
        char buffer[32] = {};
        DWORD read = 0;
        ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
        EXPECT_EQ(std::string(buffer, read), names[i]);
        CloseHandle(file);
    }
    EXPECT_EQ(seen[1], u"caf\u00E9.txt");
    // A lone surrogate that no host name yields is no device name.
    std::string host;
    EXPECT_FALSE(ResolveDevicePath(u"\\odd\\\xDC10", &host));
}

TEST_F(PathTest, SymbolicLinksThatLeaveTheDeviceAreNotThere) {
    WriteHostFile("inside/file.txt", "in");
    std::string outside = DeviceDir() + "/outside.txt";
    WriteHostFile("../outside.txt", "secret");
    ASSERT_EQ(symlink(outside.c_str(), HostPath("escape.txt").c_str()), 0);
    ASSERT_EQ(symlink("/", HostPath("hostroot").c_str()), 0);
    ASSERT_EQ(symlink("inside", HostPath("alias").c_str()), 0);

    EXPECT_EQ(GetFileAttributesW(u"\\escape.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(u"\\hostroot\\etc\\passwd"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(CreateFileW(u"\\escape.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileW(u"\\hostroot\\tmp\\x", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // A link that stays inside works like the folder it names.
    EXPECT_EQ(GetFileAttributesW(u"\\ALIAS\\File.txt"), DWORD(FILE_ATTRIBUTE_ARCHIVE));

    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\*.*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::u16string> names;
    do names.push_back(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alias", u"inside"}));
}

TEST_F(PathTest, LinksBackUpTheirOwnWayAreNotListed) {
    // Two such links made every scan of the folders below endless.
    WriteHostFile("m/sub/file", "f");
    WriteHostFile("other/x", "x");
    ASSERT_EQ(symlink(".", HostPath("m/self").c_str()), 0);
    ASSERT_EQ(symlink("..", HostPath("m/sub/up").c_str()), 0);
    ASSERT_EQ(symlink("../../m", HostPath("m/sub/top").c_str()), 0);
    ASSERT_EQ(symlink("../../other", HostPath("m/sub/across").c_str()), 0);
    auto list = [](const char16_t* pattern) {
        std::vector<std::u16string> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(pattern, &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do names.push_back(data.cFileName);
        while (FindNextFileW(find, &data));
        FindClose(find);
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(list(u"\\m\\*.*"), (std::vector<std::u16string>{u"sub"}));
    EXPECT_EQ(list(u"\\m\\sub\\*.*"), (std::vector<std::u16string>{u"across", u"file"}));
    // Reached through a link that is listed, the way back is still cut.
    ASSERT_EQ(symlink("../m", HostPath("other/tom").c_str()), 0);
    EXPECT_EQ(list(u"\\m\\sub\\across\\tom\\*.*"), (std::vector<std::u16string>{u"sub"}));
    // Named directly, such a link still leads where it points.
    EXPECT_EQ(GetFileAttributesW(u"\\m\\sub\\up\\sub\\file"), DWORD(FILE_ATTRIBUTE_ARCHIVE));
}

TEST_F(PathTest, DevicePathFromHostStaysInsideTheDevice) {
    std::u16string device;
    ASSERT_TRUE(DevicePathFromHost(HostPath("Program Files/kivra.exe"), &device));
    EXPECT_EQ(device, u"\\Program Files\\kivra.exe");
    ASSERT_TRUE(DevicePathFromHost(DeviceDir() + "/fs", &device));
    EXPECT_EQ(device, u"\\");
    EXPECT_FALSE(DevicePathFromHost(DeviceDir() + "/fs/../registry.db", &device));
    EXPECT_FALSE(DevicePathFromHost(DeviceDir() + "/fsx/a", &device));
    EXPECT_FALSE(DevicePathFromHost("/usr/bin/true", &device));
}

}  // namespace
