// The registry as documented: status codes, what the caller's buffers and
// counts hold after each call, strings always terminated, values listed in
// the order they were first set, and handles to deleted keys.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "conformance.h"
#include "device_fixture.h"
#include "registry_values.h"

namespace {

LONG SetDword(HKEY key, LPCWSTR name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace

using RegistryConformance = DeviceTest;

TEST_F(RegistryConformance, OpenCreateAndDeleteReturnTheDocumentedStatus) {
    HKEY app = CreateKey(HKEY_CURRENT_USER, u"Software\\Conform");
    HKEY none = reinterpret_cast<HKEY>(intptr_t(0x1234));
    HKEY out = reinterpret_cast<HKEY>(intptr_t(1));
    struct Case {
        const char* what;
        LONG (*call)(HKEY app, HKEY none, HKEY* out);
        LONG status;
    } cases[] = {
        {"open a missing key", [](HKEY, HKEY, HKEY* o) { return RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Missing", 0, KEY_READ, o); }, ERROR_FILE_NOT_FOUND},
        {"open without a result", [](HKEY a, HKEY, HKEY*) { return RegOpenKeyExW(a, u"", 0, KEY_READ, nullptr); }, ERROR_INVALID_PARAMETER},
        {"open under a stray handle", [](HKEY, HKEY n, HKEY* o) { return RegOpenKeyExW(n, u"x", 0, KEY_READ, o); }, ERROR_INVALID_HANDLE},
        {"create without a result", [](HKEY a, HKEY, HKEY*) { return RegCreateKeyExW(a, u"x", 0, nullptr, 0, 0, nullptr, nullptr, nullptr); }, ERROR_INVALID_PARAMETER},
        {"delete a missing key", [](HKEY a, HKEY, HKEY*) { return RegDeleteKeyW(a, u"Missing"); }, ERROR_FILE_NOT_FOUND},
        {"delete a root", [](HKEY, HKEY, HKEY*) { return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u""); }, ERROR_ACCESS_DENIED},
        {"delete a missing value", [](HKEY a, HKEY, HKEY*) { return RegDeleteValueW(a, u"Missing"); }, ERROR_FILE_NOT_FOUND},
        {"close a stray handle", [](HKEY, HKEY n, HKEY*) { return RegCloseKey(n); }, ERROR_INVALID_HANDLE},
        {"list keys past the end", [](HKEY a, HKEY, HKEY*) {
             WCHAR name[8];
             DWORD size = 8;
             return RegEnumKeyExW(a, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
         }, ERROR_NO_MORE_ITEMS},
        {"list values past the end", [](HKEY a, HKEY, HKEY*) {
             WCHAR name[8];
             DWORD size = 8;
             return RegEnumValueW(a, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
         }, ERROR_NO_MORE_ITEMS},
    };
    for (const Case& c : cases) {
        out = reinterpret_cast<HKEY>(intptr_t(1));
        EXPECT_EQ(c.call(app, none, &out), c.status) << c.what;
    }
    // A failed open leaves no handle behind.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Missing", 0, KEY_READ, &out), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(out, nullptr);

    DWORD disposition = 0;
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExW(app, u"Made", 0, nullptr, 0, 0, nullptr, &made, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    RegCloseKey(made);
    ASSERT_EQ(RegCreateKeyExW(app, u"MADE", 0, nullptr, 0, 0, nullptr, &made, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(made);
    RegCloseKey(app);
}

TEST_F(RegistryConformance, StringsAreStoredTerminatedWhateverSizeTheCallerGave) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Conform");
    const char16_t text[] = u"Notes";  // 5 characters, 12 bytes with the terminator
    struct Case {
        DWORD type;
        DWORD size;        // as the caller gives it
        DWORD storedSize;  // as a reader gets it
    } cases[] = {
        {REG_SZ, 12, 12},
        {REG_SZ, 10, 12},         // the terminator left out
        {REG_EXPAND_SZ, 10, 12},
        {REG_SZ, 6, 8},           // a part of the text, terminated
        {REG_SZ, 5, 8},           // half a character: made whole, terminated
        {REG_SZ, 2, 4},           // one character
        {REG_SZ, 0, 0},           // no bytes: an empty value, not a string
        {REG_EXPAND_SZ, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("given " + std::to_string(c.size));
        ASSERT_EQ(RegSetValueExW(key, u"Text", 0, c.type, reinterpret_cast<const BYTE*>(text), c.size), ERROR_SUCCESS);
        DWORD type = 0, size = 0;
        EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.storedSize);
        WCHAR read[8];
        memset(read, 0xFF, sizeof read);
        auto [status, error] = Seeded([&] {
            return RegQueryValueExW(key, u"Text", nullptr, nullptr, reinterpret_cast<BYTE*>(read), &(size = sizeof read));
        });
        ASSERT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(error, kSeededError);
        EXPECT_EQ(size, c.storedSize);
        if (c.storedSize == 0) {
            EXPECT_EQ(read[0], 0xFFFF) << "nothing is read from an empty value";
            continue;
        }
        EXPECT_EQ(read[c.storedSize / 2 - 1], 0);
        std::u16string expected(text, c.storedSize / 2 - 1);
        if (c.size % 2) expected.back() = char16_t(text[c.size / 2] & 0xFF);  // the half character's low byte
        EXPECT_EQ(std::u16string(read), expected);
    }
    // Other types are kept exactly as given.
    const BYTE raw[3] = {'a', 0, 'b'};
    ASSERT_EQ(RegSetValueExW(key, u"Raw", 0, REG_BINARY, raw, 3), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Raw", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    RegCloseKey(key);
}

TEST_F(RegistryConformance, QueryFillsTheCallersCountsAsDocumented) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Conform");
    ASSERT_EQ(SetDword(key, u"Count", 7), ERROR_SUCCESS);

    // A missing value: not found; asked with a buffer, the size and the
    // buffer are left as they were, asked for the size alone, it is 0.
    DWORD type = 99, size = 40;
    BYTE data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto [missing, error] = Seeded([&] { return RegQueryValueExW(key, u"Missing", nullptr, &type, data, &size); });
    EXPECT_EQ(missing, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(error, kSeededError);
    EXPECT_EQ(size, 40u);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &(size = 40)), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(size, 0u);

    // The size alone, a buffer that fits, one that does not.
    EXPECT_EQ(RegQueryValueExW(key, u"Count", nullptr, &type, nullptr, &(size = 0)), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(RegQueryValueExW(key, u"Count", nullptr, nullptr, data, &(size = 2)), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegQueryValueExW(key, u"Count", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);

    // One DWORD for the type and the size: the size given is the one used,
    // and the size is what it holds afterwards.
    DWORD both = 8, value = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Count", nullptr, &both, reinterpret_cast<BYTE*>(&value), &both), ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(both, 4u);
    both = 2;
    EXPECT_EQ(RegQueryValueExW(key, u"Count", nullptr, &both, reinterpret_cast<BYTE*>(&value), &both), ERROR_MORE_DATA);
    EXPECT_EQ(both, 4u);
    RegCloseKey(key);
}

TEST_F(RegistryConformance, ValuesAreListedInTheOrderFirstSet) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Conform");
    for (const char16_t* name : {u"zeta", u"Alpha", u"mid", u"beta"}) ASSERT_EQ(SetDword(key, name, 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, u"ZETA", 2), ERROR_SUCCESS);  // a change keeps the place and the spelling
    EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"zeta", u"Alpha", u"mid", u"beta"}));
    ASSERT_EQ(RegDeleteValueW(key, u"alpha"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, u"Alpha", 3), ERROR_SUCCESS);  // set anew: last
    EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"zeta", u"mid", u"beta", u"Alpha"}));
    // Keys are listed by name.
    for (const char16_t* name : {u"b", u"A", u"c"}) RegCloseKey(CreateKey(key, name));
    std::vector<std::u16string> keys;
    WCHAR name[8];
    DWORD size;
    for (DWORD i = 0; RegEnumKeyExW(key, i, name, &(size = 8), nullptr, nullptr, nullptr, nullptr) == 0; ++i)
        keys.push_back(name);
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"A", u"b", u"c"}));
    RegCloseKey(key);
}

// Whatever does not fit, the type and the size of the data needed are
// given; the name (and its length) only when the name fits; the data only
// when both fit.
TEST_F(RegistryConformance, ListingIntoShortBuffersGivesTheTypeAndTheSizeNeeded) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Conform");
    const char16_t text[] = u"\\Windows";  // 18 bytes
    ASSERT_EQ(RegSetValueExW(key, u"Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
    struct Case {
        const char* what;
        DWORD nameRoom;
        DWORD dataRoom;
        bool withData;
        LONG status;
        DWORD nameSizeAfter;
        DWORD dataSizeAfter;
        bool nameWritten;
        bool dataWritten;
    } cases[] = {
        {"both fit", 7, sizeof text, true, ERROR_SUCCESS, 6, sizeof text, true, true},
        {"both fit, more room", 16, 32, true, ERROR_SUCCESS, 6, sizeof text, true, true},
        {"name without room for its terminator", 6, sizeof text, true, ERROR_MORE_DATA, 6, sizeof text, false, false},
        {"name far too short", 2, 32, true, ERROR_MORE_DATA, 2, sizeof text, false, false},
        {"no room for a name", 0, 32, true, ERROR_MORE_DATA, 0, sizeof text, false, false},
        {"data too short", 16, 4, true, ERROR_MORE_DATA, 6, sizeof text, true, false},
        {"data one byte short", 7, sizeof text - 1, true, ERROR_MORE_DATA, 6, sizeof text, true, false},
        {"both too short", 2, 2, true, ERROR_MORE_DATA, 2, sizeof text, false, false},
        {"size of the data alone", 7, 0, false, ERROR_SUCCESS, 6, sizeof text, true, false},
        {"size alone, name too short", 3, 0, false, ERROR_MORE_DATA, 3, sizeof text, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WCHAR name[16];
        BYTE data[32];
        memset(name, 0xAB, sizeof name);
        memset(data, 0xCD, sizeof data);
        DWORD nameSize = c.nameRoom, dataSize = c.dataRoom, type = 1234;
        auto [status, error] = Seeded([&] {
            return RegEnumValueW(key, 0, name, &nameSize, nullptr, &type, c.withData ? data : nullptr, &dataSize);
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(error, kSeededError);
        EXPECT_EQ(type, DWORD(REG_SZ));
        EXPECT_EQ(nameSize, c.nameSizeAfter);
        EXPECT_EQ(dataSize, c.dataSizeAfter);
        if (c.nameWritten) EXPECT_EQ(std::u16string(name), u"Folder");
        else EXPECT_EQ(name[0], 0xABAB);
        if (c.dataWritten) EXPECT_EQ(memcmp(data, text, sizeof text), 0);
        else EXPECT_EQ(data[0], 0xCD);
    }
    RegCloseKey(key);
}

// A key that is no key: the caller's handle is left as it was; a key that
// is not found: the handle is cleared.
TEST_F(RegistryConformance, OpeningFromNoKeyLeavesTheResultAlone) {
    HKEY app = CreateKey(HKEY_CURRENT_USER, u"Software\\Conform");
    RegCloseKey(CreateKey(app, u"Inner"));
    HKEY const kept = reinterpret_cast<HKEY>(intptr_t(0x5A5A));
    struct Case {
        const char* what;
        HKEY from;
        const char16_t* path;
        LONG status;
        bool resultKept;
    } cases[] = {
        {"a null key", nullptr, u"Software", ERROR_INVALID_HANDLE, true},
        {"a null key and no path", nullptr, nullptr, ERROR_INVALID_HANDLE, true},
        {"a stray handle", reinterpret_cast<HKEY>(intptr_t(0x1234)), u"Inner", ERROR_INVALID_HANDLE, true},
        {"a missing key", app, u"Missing", ERROR_FILE_NOT_FOUND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HKEY result = kept;
        auto [status, error] = Seeded([&] { return RegOpenKeyExW(c.from, c.path, 0, KEY_READ, &result); });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(error, kSeededError);
        EXPECT_EQ(result, c.resultKept ? kept : nullptr);
    }
    HKEY inner = nullptr;
    EXPECT_EQ(RegOpenKeyExW(app, u"Inner", 0, KEY_READ, &inner), ERROR_SUCCESS);
    EXPECT_NE(inner, nullptr);
    RegCloseKey(inner);
    RegCloseKey(app);
}

TEST_F(RegistryConformance, AKeyDeletedThroughItsOwnHandleGivesKeyDeleted) {
    HKEY parent = CreateKey(HKEY_CURRENT_USER, u"Software\\Conform");
    HKEY doomed = CreateKey(parent, u"Doomed\\Inner");
    RegCloseKey(doomed);
    doomed = nullptr;
    ASSERT_EQ(RegOpenKeyExW(parent, u"Doomed", 0, KEY_ALL_ACCESS, &doomed), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(doomed, u"v", 1), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyW(doomed, u""), ERROR_SUCCESS);
    HKEY again = nullptr;
    EXPECT_EQ(RegOpenKeyExW(parent, u"Doomed\\Inner", 0, KEY_READ, &again), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(parent, u"Doomed", 0, KEY_READ, &again), ERROR_FILE_NOT_FOUND);
    DWORD size = 4, value = 0;
    EXPECT_EQ(RegQueryValueExW(doomed, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_KEY_DELETED);
    EXPECT_EQ(SetDword(doomed, u"v", 2), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyExW(doomed, u"x", 0, nullptr, 0, 0, nullptr, &again, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyW(doomed, u""), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(doomed), ERROR_SUCCESS);
    RegCloseKey(parent);
}
