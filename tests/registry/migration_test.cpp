// A registry.db written before values kept the order they were first set
// in, or before they moved into a rowid table, still opens, keeps its
// values, lists them as it did, and lists the values set from then on after
// them, in the order they were set.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>

#include "device_fixture.h"
#include "kernel/device_root.h"
#include "registry_values.h"

namespace {

// The first layout of the device registry, as stored devices have it.
const char kFirstSchema[] =
    "CREATE TABLE registry_key ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER REFERENCES registry_key(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL, fold BLOB NOT NULL, UNIQUE(parent, fold));"
    "CREATE TABLE registry_value ("
    " key INTEGER NOT NULL REFERENCES registry_key(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY(key, fold)) WITHOUT ROWID;"
    "INSERT INTO registry_key(id, parent, name, fold) VALUES"
    " (1, NULL, 'HKEY_CLASSES_ROOT', X''), (2, NULL, 'HKEY_CURRENT_USER', X''),"
    " (3, NULL, 'HKEY_LOCAL_MACHINE', X'');"
    "INSERT INTO registry_key(id, parent, name, fold) VALUES (4, 2, 'Old', X'6f006c006400');"
    // "zeta" then "Alpha": stored unordered, listed by name.
    "INSERT INTO registry_value VALUES (4, 'zeta', X'7a00650074006100', 4, X'01000000');"
    "INSERT INTO registry_value VALUES (4, 'Alpha', X'61006c00700068006100', 4, X'02000000');"
    "PRAGMA application_id = 1330790994; PRAGMA user_version = 1;";

// The second layout: the first with the order each value was first set in.
const char kSecondLayout[] =
    "ALTER TABLE registry_value ADD COLUMN seq INTEGER NOT NULL DEFAULT 0; PRAGMA user_version = 2;";

void WriteLayout(const std::string& path, int version) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kFirstSchema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (version == 2) {
        ASSERT_EQ(sqlite3_exec(db, kSecondLayout, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
}

long long UserVersion(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    long long version = -1;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

}  // namespace

using RegistryMigration = DeviceTest;

TEST_F(RegistryMigration, AStoredRegistryKeepsItsValuesAndListsNewOnesAfterThem) {
    for (int layout : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "layout " << layout);
        RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Made"));  // the device folder as a first use leaves it
        SwitchDevice(DeviceDir());                            // no connection open while the file is replaced
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((DeviceDir() + "/registry.db" + suffix).c_str());
        WriteLayout(DeviceDir() + "/registry.db", layout);

        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"old", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"Alpha", u"zeta"}));
        DWORD type = 0;
        Bytes data;
        EXPECT_EQ(GetBytes(key, u"ZETA", &type, &data), ERROR_SUCCESS);
        EXPECT_EQ(data, (Bytes{1, 0, 0, 0}));

        ASSERT_EQ(SetBytes(key, u"new2", REG_DWORD, {3, 0, 0, 0}), ERROR_SUCCESS);
        ASSERT_EQ(SetBytes(key, u"new1", REG_DWORD, {4, 0, 0, 0}), ERROR_SUCCESS);
        ASSERT_EQ(SetBytes(key, u"zeta", REG_DWORD, {5, 0, 0, 0}), ERROR_SUCCESS);  // a change keeps the place
        EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"Alpha", u"zeta", u"new2", u"new1"}));
        RegCloseKey(key);

        // Another connection (another process) finds the same, the layout made once.
        SwitchDevice(DeviceDir());
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Old", 0, KEY_READ, &key), ERROR_SUCCESS);
        EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"Alpha", u"zeta", u"new2", u"new1"}));
        EXPECT_EQ(GetBytes(key, u"zeta", &type, &data), ERROR_SUCCESS);
        EXPECT_EQ(data, (Bytes{5, 0, 0, 0}));
        RegCloseKey(key);
        SwitchDevice(DeviceDir());
        EXPECT_EQ(UserVersion(DeviceDir() + "/registry.db"), 3);
    }
}
