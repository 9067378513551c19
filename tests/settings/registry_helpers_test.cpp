// The registry helpers: what they write, and that they create and delete
// only what they are asked to.
#include <gtest/gtest.h>

#include <string>

#include "appstate.h"
#include "device_fixture.h"
#include "settings.h"

using RegistryHelpers = DeviceTest;

TEST_F(RegistryHelpers, SetRegStringWritesTheTextWithItsTerminator) {
    ASSERT_EQ(SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"abc"), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"Menu Folder", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(size, 8u);
    WCHAR text[8];
    ASSERT_EQ(RegQueryValueExW(key, u"Menu Folder", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), 0);
    EXPECT_EQ(std::u16string(text), u"abc");
    RegCloseKey(key);
}

TEST_F(RegistryHelpers, DwordRoundTripAndSizes) {
    ASSERT_EQ(SetRegDword(HKEY_CURRENT_USER, u"A\\B\\C", u"n", 0xDEADBEEF), ERROR_SUCCESS);
    DWORD value = 0;
    EXPECT_EQ(QueryRegDword(HKEY_CURRENT_USER, u"a\\b\\c", u"N", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(QueryRegDword(HKEY_CURRENT_USER, u"A\\B\\C", u"missing", &value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(QueryRegDword(HKEY_CURRENT_USER, u"A\\Missing", u"n", &value), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(SetRegString(HKEY_CURRENT_USER, u"A", u"s", u"12345"), ERROR_SUCCESS);
    BYTE buffer[10];
    DWORD size = sizeof buffer;
    EXPECT_EQ(QueryRegValue(HKEY_CURRENT_USER, u"A", u"s", buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u) << "the size needed: 6 characters";
    EXPECT_EQ(QueryRegDword(HKEY_CURRENT_USER, u"A", u"s", &value), ERROR_MORE_DATA);
}

TEST_F(RegistryHelpers, WithoutSubkeyTheyWorkOnTheOpenKey) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\GWE\\Menu\\PopFnt", 0, nullptr, 0, 0, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(SetRegDword(key, nullptr, u"Height", 13), ERROR_SUCCESS);
    DWORD height = 0;
    EXPECT_EQ(QueryRegDword(key, nullptr, u"Height", &height), ERROR_SUCCESS);
    EXPECT_EQ(height, 13u);
    EXPECT_EQ(QueryRegDword(HKEY_LOCAL_MACHINE, u"SYSTEM\\GWE\\Menu\\PopFnt", u"height", &height), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryHelpers, DeleteRegValueCreatesNothingAndDeletesNoKey) {
    EXPECT_NE(DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder"), ERROR_SUCCESS);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\x"), ERROR_SUCCESS);
    EXPECT_EQ(DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder"), ERROR_SUCCESS);
    EXPECT_EQ(DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS)
        << "the emptied key stays";
    RegCloseKey(key);
}
