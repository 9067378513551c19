// The system's version record and system parameters, the platform type read
// from the device's registry.
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"

namespace {

class SystemInfo : public DeviceTest {
protected:
    // Stores HKLM\System\Platform "Type" with the given type and raw bytes.
    void SetPlatformValue(DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Platform", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, u"Type", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

}  // namespace

TEST_F(SystemInfo, VersionRecordNeedsItsFullSize) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 3u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_GT(info.dwBuildNumber, 0u);
    EXPECT_EQ(info.dwPlatformId, DWORD(VER_PLATFORM_WIN32_CE));
    EXPECT_EQ(info.szCSDVersion[0], 0);

    for (DWORD size : {0u, 20u, 275u}) {
        OSVERSIONINFOW small{};
        small.dwOSVersionInfoSize = size;
        SetLastError(0);
        EXPECT_FALSE(GetVersionExW(&small)) << size;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER)) << size;
        EXPECT_EQ(small.dwPlatformId, 0u) << "nothing written for size " << size;
    }
    SetLastError(0);
    EXPECT_FALSE(GetVersionExW(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemInfo, PlatformTypeIsPocketPCOnANewDevice) {
    WCHAR buffer[MAX_PATH] = u"junk";
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, MAX_PATH, buffer, 0));
    EXPECT_EQ(std::u16string(buffer), u"PocketPC");

    // "PocketPC" and its terminator need 9 characters.
    WCHAR exact[9];
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, 9, exact, 0));
    EXPECT_EQ(std::u16string(exact), u"PocketPC");
    for (UINT size : {0u, 1u, 8u}) {
        WCHAR small[10] = u"unwritten";
        SetLastError(0);
        EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, size, small, 0)) << size;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER)) << size;
        EXPECT_EQ(std::u16string(small), u"unwritten") << size;
    }
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, MAX_PATH, nullptr, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemInfo, PlatformTypeComesFromTheDeviceSetting) {
    struct Case {
        const char* what;
        std::u16string stored;  // raw code units written as the value's data
        bool terminated;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"another platform", u"Palm PC2", true, u"Palm PC2"},
        {"stored without a terminator", u"Palm PC2", false, u"Palm PC2"},
        {"text after an inner terminator", std::u16string(u"Jupiter\0junk", 12), true, u"Jupiter"},
        {"an empty setting", u"", true, u""},
    };
    for (const Case& c : cases) {
        DWORD bytes = DWORD((c.stored.size() + (c.terminated ? 1 : 0)) * sizeof(WCHAR));
        SetPlatformValue(REG_SZ, c.stored.c_str(), bytes);
        WCHAR buffer[MAX_PATH] = u"junk";
        EXPECT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, MAX_PATH, buffer, 0)) << c.what;
        EXPECT_EQ(std::u16string(buffer), c.expected) << c.what;
    }
}

TEST_F(SystemInfo, UnusablePlatformSettingFails) {
    // Longer than any caller's buffer of 260 characters.
    std::u16string longType(300, u'x');
    SetPlatformValue(REG_SZ, longType.c_str(), DWORD((longType.size() + 1) * sizeof(WCHAR)));
    WCHAR buffer[MAX_PATH];
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, MAX_PATH, buffer, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

    // A number where text belongs is not a platform type.
    DWORD number = 2;
    SetPlatformValue(REG_DWORD, &number, sizeof number);
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, MAX_PATH, buffer, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
}

TEST_F(SystemInfo, WorkAreaLiesBelowTheTaskbar) {
    RECT area{-1, -1, -1, -1};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 26);
    EXPECT_EQ(area.right, 240);
    EXPECT_EQ(area.bottom, 320);
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
}

TEST_F(SystemInfo, OtherActionsAreRefused) {
    WCHAR buffer[MAX_PATH];
    for (UINT action : {0u, UINT(SPI_APPBUTTONCHANGE), 256u, 258u, 0xFFFFFFFFu}) {
        SetLastError(0);
        EXPECT_FALSE(SystemParametersInfoW(action, MAX_PATH, buffer, 0)) << action;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << action;
    }
}
