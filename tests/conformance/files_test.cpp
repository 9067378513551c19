// Files and finding them as documented: the result and the last error of
// every way a call can fail, and what succeeding calls report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conformance.h"
#include "device_fixture.h"

namespace {

HANDLE Open(LPCWSTR path, DWORD access, DWORD disposition) {
    return CreateFileW(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Closes what a check opened, so each case stands alone.
bool Failed(HANDLE h) {
    if (h == INVALID_HANDLE_VALUE) return true;
    CloseHandle(h);
    return false;
}

}  // namespace

using FilesConformance = DeviceTest;

TEST_F(FilesConformance, FailuresReturnTheDocumentedErrors) {
    WriteHostFile("Docs/Note.txt", "hello");
    HANDLE locked = CreateFileW(u"\\Docs\\Locked.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    CloseHandle(locked);
    struct Case {
        const char* what;
        bool (*call)();
        DWORD error;
    } cases[] = {
        {"open an empty name", [] { return Failed(Open(u"", GENERIC_READ, OPEN_EXISTING)); }, ERROR_PATH_NOT_FOUND},
        {"create an empty name", [] { return Failed(Open(u"", GENERIC_WRITE, CREATE_ALWAYS)); }, ERROR_PATH_NOT_FOUND},
        {"open a null name", [] { return Failed(Open(nullptr, GENERIC_READ, OPEN_EXISTING)); }, ERROR_PATH_NOT_FOUND},
        {"open a missing file", [] { return Failed(Open(u"\\Docs\\None.txt", GENERIC_READ, OPEN_EXISTING)); }, ERROR_FILE_NOT_FOUND},
        {"open in a missing folder", [] { return Failed(Open(u"\\None\\a.txt", GENERIC_READ, OPEN_EXISTING)); }, ERROR_PATH_NOT_FOUND},
        {"create in a missing folder", [] { return Failed(Open(u"\\None\\a.txt", GENERIC_WRITE, CREATE_NEW)); }, ERROR_PATH_NOT_FOUND},
        {"create a file that exists", [] { return Failed(Open(u"\\Docs\\Note.txt", GENERIC_WRITE, CREATE_NEW)); }, ERROR_FILE_EXISTS},
        {"write a read-only file", [] { return Failed(Open(u"\\Docs\\Locked.txt", GENERIC_WRITE, OPEN_EXISTING)); }, ERROR_ACCESS_DENIED},
        {"an unknown disposition", [] { return Failed(Open(u"\\Docs\\Note.txt", GENERIC_READ, 99)); }, ERROR_INVALID_PARAMETER},
        {"delete a null name", [] { return !DeleteFileW(nullptr); }, ERROR_PATH_NOT_FOUND},
        {"delete an empty name", [] { return !DeleteFileW(u""); }, ERROR_PATH_NOT_FOUND},
        {"delete a missing file", [] { return !DeleteFileW(u"\\Docs\\None.txt"); }, ERROR_FILE_NOT_FOUND},
        {"delete in a missing folder", [] { return !DeleteFileW(u"\\None\\a.txt"); }, ERROR_PATH_NOT_FOUND},
        {"delete a folder", [] { return !DeleteFileW(u"\\Docs"); }, ERROR_ACCESS_DENIED},
        {"delete a read-only file", [] { return !DeleteFileW(u"\\Docs\\Locked.txt"); }, ERROR_ACCESS_DENIED},
        {"make a folder that exists", [] { return !CreateDirectoryW(u"\\Docs", nullptr); }, ERROR_ALREADY_EXISTS},
        {"make a folder in a missing one", [] { return !CreateDirectoryW(u"\\None\\Sub", nullptr); }, ERROR_PATH_NOT_FOUND},
        {"remove a folder with files", [] { return !RemoveDirectoryW(u"\\Docs"); }, ERROR_DIR_NOT_EMPTY},
        {"remove a file as a folder", [] { return !RemoveDirectoryW(u"\\Docs\\Note.txt"); }, ERROR_DIRECTORY},
        {"attributes of a missing file", [] { return GetFileAttributesW(u"\\Docs\\None.txt") == INVALID_FILE_ATTRIBUTES; }, ERROR_FILE_NOT_FOUND},
        {"attributes in a missing folder", [] { return GetFileAttributesW(u"\\None\\a.txt") == INVALID_FILE_ATTRIBUTES; }, ERROR_PATH_NOT_FOUND},
        {"close a stray handle", [] { return !CloseHandle(reinterpret_cast<HANDLE>(intptr_t(0x4321))); }, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        auto [failed, error] = Seeded(c.call);
        EXPECT_TRUE(failed) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    // Nothing was lost on the way.
    EXPECT_NE(GetFileAttributesW(u"\\Docs\\Note.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(u"\\Docs\\Locked.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesConformance, CreatingSaysWhetherTheFileWasThere) {
    struct Case {
        DWORD disposition;
        DWORD errorWhenNew;
        DWORD errorWhenThere;
    } cases[] = {
        {CREATE_ALWAYS, 0, ERROR_ALREADY_EXISTS},
        {OPEN_ALWAYS, 0, ERROR_ALREADY_EXISTS},
    };
    for (const Case& c : cases) {
        DeleteFileW(u"\\made.txt");
        auto [made, errorNew] = Seeded([&] { return Open(u"\\made.txt", GENERIC_WRITE, c.disposition); });
        ASSERT_NE(made, INVALID_HANDLE_VALUE);
        EXPECT_EQ(errorNew, c.errorWhenNew) << c.disposition;
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(made, "abc", 3, &written, nullptr));
        EXPECT_EQ(written, 3u);
        CloseHandle(made);
        auto [again, errorThere] = Seeded([&] { return Open(u"\\made.txt", GENERIC_READ | GENERIC_WRITE, c.disposition); });
        ASSERT_NE(again, INVALID_HANDLE_VALUE);
        EXPECT_EQ(errorThere, c.errorWhenThere) << c.disposition;
        EXPECT_EQ(GetFileSize(again, nullptr), c.disposition == CREATE_ALWAYS ? 0u : 3u);
        CloseHandle(again);
    }
    // Reading at the end reads nothing and succeeds.
    HANDLE h = Open(u"\\made.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[8];
    DWORD read = 99;
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &read, nullptr));
    EXPECT_EQ(read, 3u);
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &read, nullptr));
    EXPECT_EQ(read, 0u);
    CloseHandle(h);
}

TEST_F(FilesConformance, FindListsMatchesAndEndsWithNoMoreFiles) {
    for (const char* name : {"Box/a.txt", "Box/b.txt", "Box/c.bmp"}) WriteHostFile(name, "x");
    MakeHostDir("Box/Sub");
    struct Case {
        const char16_t* pattern;
        std::vector<std::u16string> names;  // sorted
        DWORD errorWhenNone;
    } cases[] = {
        {u"\\Box\\*.txt", {u"a.txt", u"b.txt"}, 0},
        {u"\\Box\\*", {u"Sub", u"a.txt", u"b.txt", u"c.bmp"}, 0},
        {u"\\Box\\B.TXT", {u"b.txt"}, 0},
        {u"\\Box\\*.wav", {}, ERROR_FILE_NOT_FOUND},
        {u"\\Nowhere\\*", {}, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATAW data;
        auto [find, error] = Seeded([&] { return FindFirstFileW(c.pattern, &data); });
        std::vector<std::u16string> found;
        if (find == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(error, c.errorWhenNone);
        } else {
            do found.push_back(data.cFileName);
            while (FindNextFileW(find, &data));
            EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
            EXPECT_TRUE(FindClose(find));
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.names);
    }
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\Box\\Sub", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
}
