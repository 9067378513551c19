// What programs rely on in the registry: names without regard to case, the
// status codes 0, 2 and 234, data kept as given, enumeration.
#include <gtest/gtest.h>

#include <fstream>

#include "device_fixture.h"
#include "kernel/device_root.h"
#include "registry/store.h"
#include "registry_values.h"

using Registry = DeviceTest;

TEST_F(Registry, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Ostravin\\Orbilo");
    ASSERT_EQ(SetBytes(key, u"Menu Folder", REG_SZ, StringBytes(u"\\Temp")), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(key, u"\u00c4rger", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\ostravin\\ORBILO", 0, KEY_READ, &again), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    EXPECT_EQ(GetBytes(again, u"MENU folder", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, StringBytes(u"\\Temp"));
    EXPECT_EQ(GetBytes(again, u"\u00e4RGER", &type, &data), ERROR_SUCCESS);

    // Writing under another spelling replaces the value and keeps the first name.
    ASSERT_EQ(SetBytes(again, u"menu FOLDER", REG_SZ, StringBytes(u"\\Other")), ERROR_SUCCESS);
    WCHAR name[64];
    DWORD nameSize = 64;
    ASSERT_EQ(RegEnumValueW(again, 0, name, &nameSize, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Menu Folder");
    EXPECT_EQ(nameSize, 11u);
    EXPECT_EQ(RegEnumValueW(again, 2, name, &(nameSize = 64), nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(again);

    nameSize = 64;
    ASSERT_EQ(RegEnumKeyExW(HKEY_CURRENT_USER, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Software");
    DWORD disposition = 0;
    HKEY same = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"software", 0, nullptr, 0, 0, nullptr, &same, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(same);
}

TEST_F(Registry, StatusCodesForMissingAndTooSmall) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Test");
    ASSERT_EQ(SetBytes(key, u"Ten", REG_BINARY, Bytes(10, 7)), ERROR_SUCCESS);

    HKEY none = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Missing", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(none, nullptr);

    struct Case {
        const char16_t* name;
        bool withBuffer;
        DWORD capacity;
        LONG status;
        DWORD sizeAfter;
    } cases[] = {
        {u"Missing", true, 16, ERROR_FILE_NOT_FOUND, 16},  // no data: the size left as it was
        {u"Missing", false, 16, ERROR_FILE_NOT_FOUND, 0},  // the size alone: 0
        {u"Ten", true, 9, ERROR_MORE_DATA, 10},   // the size needed comes back
        {u"Ten", true, 10, ERROR_SUCCESS, 10},    // exact fit
        {u"Ten", true, 64, ERROR_SUCCESS, 10},
        {u"Ten", false, 0, ERROR_SUCCESS, 10},    // no buffer: the size alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity);
        BYTE buffer[64];
        memset(buffer, 0xEE, sizeof buffer);
        DWORD size = c.capacity;
        DWORD type = 99;
        EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, c.withBuffer ? buffer : nullptr, &size), c.status);
        EXPECT_EQ(size, c.sizeAfter);
        if (c.status == ERROR_SUCCESS && c.withBuffer) {
            EXPECT_EQ(Bytes(buffer, buffer + 10), Bytes(10, 7));
        }
        if (c.status == ERROR_MORE_DATA) {
            EXPECT_EQ(buffer[0], 0xEE) << "a failed read must not write the buffer";
        }
    }
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Ten", nullptr, nullptr, Bytes(4).data(), nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteValueW(key, u"Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key, u"TEN"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"Ten", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, AnyTypeAndDataAreKeptAsGiven) {
    struct Case {
        const char16_t* name;
        DWORD type;
        Bytes data;
    } cases[] = {
        {u"sz", REG_SZ, StringBytes(u"hello")},
        {u"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {u"short dword", REG_DWORD, {1, 2, 3}},
        {u"empty binary", REG_BINARY, {}},
        {u"binary with zeros", REG_BINARY, {0, 0, 0xFF, 0}},
        {u"multi", REG_MULTI_SZ, StringBytes(std::u16string(u"a\0b\0", 4))},
        {u"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"unknown type", 12345, {9}},
        {u"", REG_SZ, StringBytes(u"the default value")},
    };
    HKEY key = CreateKey(HKEY_CLASSES_ROOT, u".txt");
    for (const Case& c : cases) ASSERT_EQ(SetBytes(key, c.name, c.type, c.data), ERROR_SUCCESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        DWORD type = 0;
        Bytes data;
        ASSERT_EQ(GetBytes(key, c.name, &type, &data), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(data, c.data);
    }
    // A string given without its terminator (or with half a character) is
    // stored with one, so that no reader gets an unterminated string.
    const Case strings[] = {
        {u"unterminated", REG_SZ, StringBytes(u"abc", false)},
        {u"odd string", REG_EXPAND_SZ, {'a', 0, 'b'}},
    };
    const Bytes stored[] = {StringBytes(u"abc"), {'a', 0, 'b', 0, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(SetBytes(key, strings[i].name, strings[i].type, strings[i].data), ERROR_SUCCESS);
        DWORD type = 0;
        Bytes data;
        ASSERT_EQ(GetBytes(key, strings[i].name, &type, &data), ERROR_SUCCESS);
        EXPECT_EQ(data, stored[i]);
    }
    // A null value name is the default value too.
    DWORD type = 0;
    Bytes data;
    EXPECT_EQ(GetBytes(key, nullptr, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, StringBytes(u"the default value"));
    RegCloseKey(key);
}

TEST_F(Registry, EnumerationListsEveryNameOnceAndReportsShortBuffers) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"List");
    for (const char16_t* sub : {u"beta", u"Alpha", u"gamma"}) RegCloseKey(CreateKey(key, sub));
    for (const char16_t* value : {u"two", u"One"}) ASSERT_EQ(SetBytes(key, value, REG_BINARY, {1}), ERROR_SUCCESS);

    std::vector<std::u16string> keys, values;
    WCHAR name[32];
    DWORD size;
    for (DWORD i = 0; RegEnumKeyExW(key, i, name, &(size = 32), nullptr, nullptr, nullptr, nullptr) == 0; ++i)
        keys.push_back(name);
    for (DWORD i = 0; RegEnumValueW(key, i, name, &(size = 32), nullptr, nullptr, nullptr, nullptr) == 0; ++i)
        values.push_back(name);
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));
    EXPECT_EQ(values, (std::vector<std::u16string>{u"two", u"One"}));  // in the order first set

    size = 5;  // "Alpha" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    BYTE small[1];
    DWORD dataSize = 0;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &(size = 32), nullptr, nullptr, small, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 1u);
    RegCloseKey(key);
}

// Indexes asked in order, out of order, again, or interleaved between two
// keys give the entry at that index each time.
TEST_F(Registry, EnumerationGivesTheEntryAtTheIndexInAnyOrderOfCalls) {
    HKEY first = CreateKey(HKEY_CURRENT_USER, u"First");
    HKEY second = CreateKey(HKEY_CURRENT_USER, u"Second");
    const char16_t* names[] = {u"e", u"b", u"d", u"a", u"c"};  // values keep this order, keys sort by name
    for (HKEY key : {first, second})
        for (const char16_t* name : names) {
            RegCloseKey(CreateKey(key, name));
            ASSERT_EQ(SetBytes(key, name, REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
        }
    const char16_t* sortedKeys[] = {u"a", u"b", u"c", u"d", u"e"};
    struct Call {
        HKEY key;
        DWORD index;
    } calls[] = {{first, 0}, {first, 1}, {first, 2}, {first, 2}, {first, 4}, {first, 3}, {second, 0},
                 {first, 4}, {second, 1}, {first, 0}, {second, 2}, {second, 3}, {second, 4}, {first, 1}};
    for (const Call& c : calls) {
        SCOPED_TRACE(testing::Message() << (c.key == first ? "first" : "second") << " index " << c.index);
        WCHAR name[8];
        DWORD size = 8;
        ASSERT_EQ(RegEnumKeyExW(c.key, c.index, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(name), sortedKeys[c.index]);
        size = 8;
        ASSERT_EQ(RegEnumValueW(c.key, c.index, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(name), names[c.index]);
    }
    WCHAR name[8];
    DWORD size = 8;
    EXPECT_EQ(RegEnumValueW(first, 5, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumKeyExW(first, 5, name, &(size = 8), nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(first);
    RegCloseKey(second);
}

TEST_F(Registry, DeletingAKeyTakesItsSubtreeAndStaleHandlesFailCleanly) {
    HKEY parent = CreateKey(HKEY_CURRENT_USER, u"Doomed");
    HKEY child = CreateKey(parent, u"Child\\Grandchild");
    ASSERT_EQ(SetBytes(child, u"v", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"doomed"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Doomed\\Child", 0, 0, &gone), ERROR_FILE_NOT_FOUND);

    DWORD size = 4;
    DWORD value = 0;
    EXPECT_EQ(RegQueryValueExW(child, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_KEY_DELETED);
    EXPECT_EQ(SetBytes(child, u"v", REG_DWORD, {2, 0, 0, 0}), ERROR_KEY_DELETED);
    HKEY under = nullptr;
    EXPECT_EQ(RegCreateKeyExW(parent, u"New", 0, nullptr, 0, 0, nullptr, &under, nullptr), ERROR_KEY_DELETED);
    // A key made again under the old name is a new key, not the stale handle's.
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Doomed\\Child\\Grandchild"));
    EXPECT_EQ(SetBytes(child, u"v", REG_DWORD, {2, 0, 0, 0}), ERROR_KEY_DELETED);

    EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(child), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExW(child, u"v", 0, REG_DWORD, nullptr, 0), ERROR_INVALID_HANDLE);
    RegCloseKey(parent);

    EXPECT_NE(RegDeleteKeyW(HKEY_CURRENT_USER, nullptr), ERROR_SUCCESS);
    HKEY machine = CreateKey(HKEY_LOCAL_MACHINE, nullptr);
    EXPECT_EQ(RegDeleteKeyW(machine, u"\\"), ERROR_ACCESS_DENIED);
    RegCloseKey(machine);
}

TEST_F(Registry, LivesInOneSqliteFileOfTheDeviceAndSurvivesReopening) {
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Kept"));
    std::ifstream file(DeviceDir() + "/registry.db", std::ios::binary);
    char header[16] = {};
    file.read(header, 16);
    EXPECT_EQ(std::string(header, 15), "SQLite format 3");

    SwitchDevice(DeviceDir());  // drops the open connection
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Kept", 0, 0, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    SwitchDevice(DeviceDir() + "-other");
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Kept", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    SwitchDevice(DeviceDir());
}

// What the connection cached goes before the program sleeps; the next read
// fetches it again from the file and answers the same.
TEST_F(Registry, CachedPagesGoWhenAskedAndTheNextReadAnswersTheSame) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Ostravin\\Orbilo");
    ASSERT_EQ(SetBytes(key, u"Menu Folder", REG_SZ, StringBytes(u"\\Temp")), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(GetBytes(key, u"Menu Folder", &type, &data), ERROR_SUCCESS);
    EXPECT_TRUE(ReleaseRegistryPageCache());
    EXPECT_FALSE(ReleaseRegistryPageCache()) << "nothing was read since";
    data.clear();
    EXPECT_EQ(GetBytes(key, u"Menu Folder", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, StringBytes(u"\\Temp"));
    EXPECT_TRUE(ReleaseRegistryPageCache());
    RegCloseKey(key);
}
