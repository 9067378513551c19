// A registry file that is not ours or is damaged is never overwritten or
// made anew: every call fails with a non-zero status and the file stays as
// it was, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "device_fixture.h"
#include "kernel/device_root.h"
#include "registry/registry_health.h"
#include "registry_values.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A real registry with enough keys to span many pages, closed cleanly so
// that everything is in the main file.
std::string MakeRegistryFile(const std::string& deviceDir) {
    for (int i = 0; i < 200; ++i) {
        std::string name = "Key" + std::to_string(i);
        HKEY key = CreateKey(HKEY_LOCAL_MACHINE, std::u16string(name.begin(), name.end()).c_str());
        SetBytes(key, u"data", REG_BINARY, Bytes(300, BYTE(i)));
        RegCloseKey(key);
    }
    SwitchDevice(deviceDir);
    return ReadFile(deviceDir + "/registry.db");
}

}  // namespace

using RegistryDamage = DeviceTest;

TEST_F(RegistryDamage, CallsFailAndTheFileIsLeftAsItWas) {
    const std::string db = DeviceDir() + "/registry.db";
    std::string good = MakeRegistryFile(DeviceDir());
    ASSERT_GT(good.size(), 40000u);

    std::string badHeader = good;
    badHeader.replace(0, 16, "NOT A REGISTRY!!");
    std::string badPages = good;
    for (size_t i = 4096 * 3; i < 4096 * 6; ++i) badPages[i] = char(0xA5 ^ i);
    std::string truncated = good.substr(0, good.size() / 2);

    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"text file", "this is not a database at all\n"},
        {"wrong header", badHeader},
        {"pages overwritten", badPages},
        {"cut in half", truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(db + "-wal");
        std::filesystem::remove(db + "-shm");
        WriteFile(db, c.content);
        SwitchDevice(DeviceDir());

        HKEY key = nullptr;
        LONG open = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Key1", 0, 0, &key);
        EXPECT_NE(open, ERROR_SUCCESS);
        EXPECT_NE(open, ERROR_FILE_NOT_FOUND) << "damage must not pass for a missing key";
        EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_NE(RegSetValueExW(HKEY_CURRENT_USER, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>("abcd"), 4),
                  ERROR_SUCCESS);
        EXPECT_FALSE(RegistryFailureText().empty());
        EXPECT_TRUE(ReadFile(db) == c.content) << "the damaged file was changed";
    }

    // Put back, the registry works again without a restart.
    WriteFile(db, good);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Key1", 0, 0, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

// A sound SQLite file that is not marked as a device registry: the mark (the
// application id at offset 68 of the header) cleared, as in any plain SQLite
// database with tables, or set by another program.
TEST_F(RegistryDamage, ASqliteDatabaseOfSomethingElseIsNotTakenOver) {
    const std::string db = DeviceDir() + "/registry.db";
    std::string good = MakeRegistryFile(DeviceDir());
    for (const char* mark : {"\0\0\0\0", "ABCD"}) {
        std::string other = good;
        other.replace(68, 4, mark, 4);
        WriteFile(db, other);
        SwitchDevice(DeviceDir());
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_BADDB);
        EXPECT_NE(RegistryFailureText().find("not a device registry"), std::string::npos);
        EXPECT_TRUE(ReadFile(db) == other) << "the other database was changed";
    }
}

TEST_F(RegistryDamage, AnEmptyFileBecomesARegistry) {
    DeviceRoot();
    WriteFile(DeviceDir() + "/registry.db", "");
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software");
    EXPECT_NE(key, nullptr);
    RegCloseKey(key);
}
