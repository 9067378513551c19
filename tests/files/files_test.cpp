// Enumeration, attributes, reading and writing, and the error codes of the
// device's file functions.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "device.h"
#include "device_fixture.h"

namespace {

// Exercises the device's file functions against real files on the host. Tests prepare files
// through the host or through the device calls, act through the device, then compare results,
// last-error codes and the bytes left on the host. Device paths match without regard to letter
// case, while new names keep the case they were given. The second fixture lists a folder first and
// then changes it, to show that later calls do not answer from the old listing. Error codes are
// read right after the call they belong to, because a later call may replace them.
class FilesTest : public DeviceTest {
protected:
    // Gives the names in the order the search delivers them. A search that cannot start gives an
    // empty list, so the reason for a failure has to be tested separately.
    std::vector<std::u16string> List(const char16_t* pattern) {
        std::vector<std::u16string> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(pattern, &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        // FindFirstFileW has already filled in the first entry, so it is stored before the first
        // FindNextFileW.
        do names.push_back(data.cFileName);
        while (FindNextFileW(find, &data));
        // The loop ends on any failure; this tells the normal end of the listing from a real
        // error. It has to come before FindClose, which could change the code.
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        return names;
    }
    std::string ReadHost(const std::string& relative) {
        std::ifstream in(HostPath(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(FilesTest, EnumerationListsOwnEntriesInCreationOrder) {
    // The host's file times are coarse (a clock tick of a few milliseconds):
    // entries made within one tick have no order the host can tell, so the
    // fixture leaves a tick between them.
    const auto nextTick = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    WriteHostFile("menu/b.txt", "b");
    nextTick();
    WriteHostFile("menu/a.txt", "a");
    nextTick();
    MakeHostDir("menu/s");
    nextTick();
    WriteHostFile("menu/.hidden", "h");
    nextTick();
    WriteHostFile("menu/readme", "r");
    // The order is that of creation, not of the alphabet, and neither . nor .. is listed.
    std::vector<std::u16string> all = {u"b.txt", u"a.txt", u"s", u".hidden", u"readme"};
    EXPECT_EQ(List(u"\\menu\\*.*"), all);
    EXPECT_EQ(List(u"\\MENU\\*"), all);
    EXPECT_EQ(List(u"\\menu\\*.TXT"), (std::vector<std::u16string>{u"b.txt", u"a.txt"}));
    EXPECT_EQ(List(u"\\menu\\?.txt"), (std::vector<std::u16string>{u"b.txt", u"a.txt"}));
    EXPECT_EQ(List(u"\\menu\\README"), (std::vector<std::u16string>{u"readme"}));
    // The pattern readme.* also finds the name that has no dot.
    EXPECT_EQ(List(u"\\menu\\readme.*"), (std::vector<std::u16string>{u"readme"}));
}

TEST_F(FilesTest, EnumerationFailsWithThePlatformsCodes) {
    MakeHostDir("empty");
    WIN32_FIND_DATAW data;
    struct Case {
        const char16_t* pattern;
        DWORD error;
    } cases[] = {
        {u"\\empty\\*.*", ERROR_FILE_NOT_FOUND},
        {u"\\missing\\*.*", ERROR_PATH_NOT_FOUND},
        {u"\\empty\\nothing.txt", ERROR_FILE_NOT_FOUND},
    };
    // An existing folder with no match gives file not found, even for *.*; a folder that is
    // missing gives path not found.
    for (const Case& c : cases) {
        EXPECT_EQ(FindFirstFileW(c.pattern, &data), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_FALSE(FindNextFileW(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(FilesTest, FindDataCarriesAttributesAndSize) {
    WriteHostFile("d/file.bin", std::string(1234, 'x'));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\d\\file.bin", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 1234u);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
    // The high half of a file time steps once in about seven minutes, counted from 1601, so zero
    // would mean that no real time was filled in.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    FindClose(find);
}

TEST_F(FilesTest, AttributesComeFromTheHostFile) {
    WriteHostFile("f/plain.txt", "x");
    WriteHostFile("f/.dot", "x");
    WriteHostFile("f/locked.txt", "x");
    MakeHostDir("f/sub");
    // Without write permission on the host, the file shows up as read-only on the device.
    chmod(HostPath("f/locked.txt").c_str(), 0444);
    struct Case {
        const char16_t* path;
        DWORD attributes;
        DWORD error;
    } cases[] = {
        {u"\\f\\plain.txt", FILE_ATTRIBUTE_ARCHIVE, 0},
        {u"\\F\\PLAIN.TXT", FILE_ATTRIBUTE_ARCHIVE, 0},
        {u"\\f\\.dot", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN, 0},
        {u"\\f\\locked.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0},
        {u"\\f\\sub", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\f\\sub\\", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\f\\missing.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {u"\\nowhere\\missing.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {u"\\f\\plain.txt\\below", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Clears the code so that a row expecting an error cannot pass on one left by the row
        // before.
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesW(c.path), c.attributes) << std::string(c.path, c.path + 5);
        // Rows with error 0 check the attributes alone; what a successful call does to the last
        // error is left open.
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
}

TEST_F(FilesTest, WrittenFileReadsBack) {
    HANDLE file = CreateFileW(u"\\notes.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "hello", 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);
    // The handle is closed before the host reads the file and before it is opened again, as it was
    // opened without sharing.
    ASSERT_TRUE(CloseHandle(file));
    EXPECT_EQ(ReadHost("notes.txt"), "hello");

    file = CreateFileW(u"\\NOTES.TXT", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[16];
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    // ReadFile adds no terminator. The buffer holds 16 bytes but 5 arrive, so the string is built
    // from the count.
    EXPECT_EQ(std::string(buffer, read), "hello");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);  // the end of the file is no error
    // A handle opened for reading does not write.
    EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));
    CloseHandle(file);
    // The first close ended the handle, so a second one has to fail.
    EXPECT_FALSE(CloseHandle(file));
}

// The rows run in order on the same old.txt. CREATE_ALWAYS in the fourth row empties it, which is
// why the rows after it expect empty content; moving a row means changing its contentAfter.
TEST_F(FilesTest, DispositionsAndTheirErrors) {
    WriteHostFile("old.txt", "old content");
    struct Case {
        const char16_t* path;
        DWORD disposition;
        bool opens;
        DWORD error;
        const char* contentAfter;  // of old.txt
    } cases[] = {
        {u"\\old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old content"},
        {u"\\old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old content"},
        {u"\\old.txt", OPEN_EXISTING, true, 0, "old content"},
        {u"\\OLD.TXT", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {u"\\none.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, ""},
        {u"\\none\\x.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, ""},
        {u"\\bad*name.txt", CREATE_NEW, false, ERROR_INVALID_NAME, ""},
        {u"\\old.txt", 99, false, ERROR_INVALID_PARAMETER, ""},
    };
    for (const Case& c : cases) {
        HANDLE file = CreateFileW(c.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.disposition;
        // Success sets the code too: OPEN_ALWAYS and CREATE_ALWAYS report ERROR_ALREADY_EXISTS for
        // a file that was there, and OPEN_EXISTING reports 0. The code is read before CloseHandle
        // can replace it.
        EXPECT_EQ(GetLastError(), c.error) << c.disposition;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        EXPECT_EQ(ReadHost("old.txt"), c.contentAfter);
    }
    // The new name keeps the letter case it was created with.
    HANDLE file = CreateFileW(u"\\New File.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // Asks the host for the exact spelling, so on a file system that tells letter case apart a
    // changed name is not found.
    EXPECT_EQ(access(HostPath("New File.TXT").c_str(), F_OK), 0);
}

TEST_F(FilesTest, HostPipesAreRefusedAtOnceInsteadOfBlocking) {
    // A pipe in the menu folder named like a shortcut once hung the menu
    // scan in open(2) waiting for a writer.
    MakeHostDir("menu");
    // Nobody opens the other end of this pipe, so a plain blocking open for reading or for writing
    // alone would wait without end.
    ASSERT_EQ(mkfifo(HostPath("menu/pipe.lnk").c_str(), 0644), 0);
    struct Case {
        const char16_t* path;  // spelt as the host spells it, or not
        DWORD access;
        DWORD disposition;
    } cases[] = {
        {u"\\menu\\pipe.lnk", GENERIC_READ, OPEN_EXISTING},
        {u"\\menu\\PIPE.lnk", GENERIC_READ, OPEN_EXISTING},
        {u"\\menu\\pipe.lnk", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING},
        {u"\\menu\\pipe.lnk", GENERIC_WRITE, OPEN_ALWAYS},
        {u"\\menu\\PIPE.lnk", GENERIC_WRITE, CREATE_ALWAYS},
    };
    for (const Case& c : cases) {
        // Run apart: a call that blocks must fail the test, not hang it.
        auto opened = std::make_shared<std::promise<std::pair<HANDLE, DWORD>>>();
        std::future<std::pair<HANDLE, DWORD>> result = opened->get_future();
        // The thread holds its own copies of the shared promise and the row. If the wait below
        // times out, the test returns while the thread may still be blocked, and it must not refer
        // to the test's locals.
        std::thread([opened, c] {
            HANDLE file = CreateFileW(c.path, c.access, 0, nullptr, c.disposition, 0, nullptr);
            // The last error belongs to the calling thread, so it is fetched here and handed over
            // together with the handle.
            opened->set_value({file, GetLastError()});
        }).detach();
        // ASSERT leaves the test at a timeout; going on to result.get() would block just like the
        // call under test.
        ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.access << "/" << c.disposition;
        auto [file, error] = result.get();
        EXPECT_EQ(file, INVALID_HANDLE_VALUE) << c.access << "/" << c.disposition;
        EXPECT_EQ(error, DWORD(ERROR_ACCESS_DENIED)) << c.access << "/" << c.disposition;
    }
}

TEST_F(FilesTest, ReadOnlyFilesRefuseWritingAndDeleting) {
    WriteHostFile("ro.txt", "keep");
    chmod(HostPath("ro.txt").c_str(), 0444);
    // TRUNCATE_EXISTING would empty the file if the refusal came too late; the content check at
    // the end shows that nothing was lost.
    EXPECT_EQ(CreateFileW(u"\\ro.txt", GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileW(u"\\ro.txt"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadHost("ro.txt"), "keep");
}

TEST_F(FilesTest, FoldersAreMadeAndRemoved) {
    EXPECT_TRUE(CreateDirectoryW(u"\\My Stuff", nullptr));
    EXPECT_FALSE(CreateDirectoryW(u"\\MY STUFF", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // Only the last part of a path is created: \a does not exist, so \a\b fails instead of making
    // both.
    EXPECT_FALSE(CreateDirectoryW(u"\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(CreateDirectoryW(u"\\my stuff\\inner", nullptr));
    EXPECT_EQ(GetFileAttributesW(u"\\My Stuff\\Inner"), DWORD(FILE_ATTRIBUTE_DIRECTORY));

    // The inner folder still exists, so the outer one cannot go; below, the two are removed from
    // the inside out.
    EXPECT_FALSE(RemoveDirectoryW(u"\\My Stuff"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
    // DeleteFileW does not remove folders, not even an empty one, and reports access denied rather
    // than file not found.
    EXPECT_FALSE(DeleteFileW(u"\\My Stuff\\inner"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(RemoveDirectoryW(u"\\My Stuff\\INNER"));
    EXPECT_TRUE(RemoveDirectoryW(u"\\My Stuff"));
    EXPECT_FALSE(RemoveDirectoryW(u"\\My Stuff"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(RemoveDirectoryW(u"\\"));

    WriteHostFile("gone.txt", "x");
    EXPECT_TRUE(DeleteFileW(u"\\GONE.txt"));
    EXPECT_FALSE(DeleteFileW(u"\\gone.txt"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

}  // namespace

namespace {

// A listing's statuses serve the shell's descriptions for a moment; acting
// on files and GetFileAttributesW always see the host as it is now.
class RecentListingTest : public DeviceTest {
protected:
    // Walks the listing to its end and drops the results. What matters is that the device has just
    // seen the status of each entry when the test starts to change them.
    void ListAll(const char16_t* pattern) {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(pattern, &data);
        ASSERT_NE(find, INVALID_HANDLE_VALUE);
        while (FindNextFileW(find, &data)) {
        }
        FindClose(find);
    }
};

TEST_F(RecentListingTest, ChangesAreSeenRightAfterAListing) {
    WriteHostFile("d/host-gone.txt", "x");
    WriteHostFile("d/device-gone.txt", "x");
    WriteHostFile("d/grows.txt", "x");
    ListAll(u"\\d\\*");
    // Removed behind the device's back, with no device call that could have told it of the change.
    std::filesystem::remove(HostPath("d/host-gone.txt"));
    EXPECT_EQ(GetFileAttributesW(u"\\d\\host-gone.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(CreateFileW(u"\\d\\host-gone.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

    // This process's own changes drop what the listing said at once.
    ASSERT_TRUE(DeleteFileW(u"\\d\\device-gone.txt"));
    SHFILEINFO info{};
    // Zero means failure: a status kept from the listing would still describe the deleted file.
    EXPECT_EQ(SHGetFileInfo(u"\\d\\device-gone.txt", 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
    HANDLE file = CreateFileW(u"\\d\\grows.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Writing starts at the beginning of the file, so the four bytes replace the single x and the
    // size becomes 4, not 5. The listing had seen a size of 1.
    ASSERT_TRUE(WriteFile(file, "more", 4, nullptr, nullptr));
    CloseHandle(file);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\d\\grows.txt", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 4u);
    FindClose(find);

    // A file replaced by a folder of the same name is listed as the folder.
    std::filesystem::remove(HostPath("d/grows.txt"));
    MakeHostDir("d/grows.txt");
    // The name is the same but the kind has changed, so attributes kept from an earlier search
    // would show up as a wrong value here.
    find = FindFirstFileW(u"\\d\\grows.txt", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(find);
}

// A folder listed twice in a row is listed the second time from the first
// only while it is the same folder, unchanged: whatever changed between the
// two listings shows in the second, also in a folder whose times had long
// settled (which a change moves).
TEST_F(RecentListingTest, ASecondListingSeesWhatChangedSinceTheFirst) {
    auto names = [](const char16_t* pattern) {
        std::vector<std::string> found;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(pattern, &data);
        if (find == INVALID_HANDLE_VALUE) return found;
        do {
            std::string name;
            for (const char16_t* c = data.cFileName; *c; ++c) name += char(*c);
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) name += " " + std::to_string(data.nFileSizeLow);
            found.push_back(name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return found;
    };
    auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
    using Names = std::vector<std::string>;
    WriteHostFile("s/a", "a");
    settle();
    EXPECT_EQ(names(u"\\s\\*.*"), (Names{"a 1"}));
    EXPECT_EQ(names(u"\\s\\*.*"), (Names{"a 1"}));
    // Another program adds a file.
    WriteHostFile("s/b", "b");
    EXPECT_EQ(names(u"\\s\\*.*"), (Names{"a 1", "b 1"}));

    // This process writes into a file: the folder's times do not move.
    settle();
    EXPECT_EQ(names(u"\\s\\*.*"), (Names{"a 1", "b 1"}));
    HANDLE file = CreateFileW(u"\\s\\a", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(WriteFile(file, "more", 4, nullptr, nullptr));
    CloseHandle(file);
    EXPECT_EQ(names(u"\\s\\*.*"), (Names{"a 4", "b 1"}));

    // Another folder in its place, with a file of the same name.
    settle();
    EXPECT_EQ(names(u"\\s\\*.*"), (Names{"a 4", "b 1"}));
    std::filesystem::rename(HostPath("s"), HostPath("old"));
    WriteHostFile("s/a", "new");
    EXPECT_EQ(names(u"\\s\\*.*"), (Names{"a 3"}));
    // A pattern lists only what matches, whatever was listed before.
    EXPECT_EQ(names(u"\\old\\*.*"), (Names{"a 4", "b 1"}));
    EXPECT_EQ(names(u"\\old\\b*"), (Names{"b 1"}));
}

// A folder with more entries than are described at once is handed out entry
// by entry, in the order of the inode numbers: every entry once, each with
// its own attributes and size, and the shell can describe the entry just
// handed out.
TEST_F(RecentListingTest, AHugeFolderIsHandedOutEntryByEntry) {
    setenv("ORBILO_FILES_DESCRIBED_AT_ONCE", "50", 1);
    std::map<std::string, std::string> made;  // name -> what the listing must say
    for (int i = 0; i < 120; ++i) {
        std::string name = "f" + std::to_string(i);
        WriteHostFile("huge/" + name, std::string(size_t(i), 'x'));
        made[name] = std::to_string(i);
    }
    WriteHostFile("huge/.hidden", "h");
    made[".hidden"] = "1 hidden";
    MakeHostDir("huge/sub");
    made["sub"] = "folder";

    std::map<std::string, std::string> listed;
    std::vector<ino_t> inodes;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\huge\\*.*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        std::string name;
        for (const char16_t* c = data.cFileName; *c; ++c) name += char(*c);
        std::string what = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "folder"
                                                                              : std::to_string(data.nFileSizeLow);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) what += " hidden";
        EXPECT_TRUE(listed.emplace(name, what).second) << name << " listed twice";
        struct stat st;
        ASSERT_EQ(stat(HostPath("huge/" + name).c_str(), &st), 0) << name;
        inodes.push_back(st.st_ino);
        if (name == "f7") {
            SHFILEINFO info{};
            ASSERT_NE(SHGetFileInfo(u"\\huge\\f7", 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
            EXPECT_EQ(std::u16string(info.szDisplayName), u"f7");
        }
    } while (FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    FindClose(find);
    EXPECT_EQ(listed, made);
    EXPECT_TRUE(std::is_sorted(inodes.begin(), inodes.end()));
    unsetenv("ORBILO_FILES_DESCRIBED_AT_ONCE");
}

}  // namespace
