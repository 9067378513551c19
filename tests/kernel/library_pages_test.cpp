// Letting go of the libraries' unwritten pages: the pages leave this
// process, and everything the libraries wrote at load (relocated pointers,
// data) or later (the registry's connection, the word sort) still works.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "device.h"
#include "device_fixture.h"
#include "kernel/library_pages.h"

namespace {

class LibraryPagesTest : public DeviceTest {};

// kB resident in the mappings of a library that are not writable, from this
// process's own memory map.
long ResidentReadOnlyKb(const std::string& library) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first, perms;
        fields >> first >> perms;
        if (first.find('-') != std::string::npos && perms.size() == 4) {
            inside = perms[1] != 'w' && line.find("/" + library) != std::string::npos;
        } else if (inside && first == "Rss:") {
            long value = 0;
            fields.str(line.substr(4));
            fields.clear();
            fields >> value;
            kb += value;
        }
    }
    return kb;
}

bool Traced() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
    return false;
}

DWORD ReadNumber(HKEY key) {
    DWORD value = 0, size = sizeof value, type = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Count", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), 0);
    return value;
}

TEST_F(LibraryPagesTest, PagesLeaveAndTheLibrariesStillWork) {
    if (Traced()) GTEST_SKIP() << "a debugger keeps the pages (its breakpoints lie in them)";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Probe", 0, nullptr, 0, 0, nullptr, &key, nullptr), 0);
    DWORD count = 41;
    ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count), 0);
    const int order = lstrcmpW(u"co-op", u"Co-Op");
    ASSERT_LT(order, 0);

    // A name lets go of that library only; none lets go of them all.
    const long sqliteBefore = ResidentReadOnlyKb("libsqlite3");
    const long before = ResidentReadOnlyKb("libdevice.so");
    ASSERT_GT(sqliteBefore, 0);
    ASSERT_GT(before, 0);
    ReleaseLibraryPages("libsqlite");
    EXPECT_LE(ResidentReadOnlyKb("libsqlite3") * 4, sqliteBefore);
    EXPECT_GE(ResidentReadOnlyKb("libdevice.so"), before);
    ReleaseLibraryPages();
    // Returning from the call faults a few pages back in, each with its
    // neighbours around it, so what stays out is most but not all.
    const long after = ResidentReadOnlyKb("libdevice.so");
    EXPECT_LE(after * 2, before) << "before " << before << " kB, after " << after << " kB";

    // The open connection, the collators and the relocated tables are all
    // as they were.
    EXPECT_EQ(ReadNumber(key), 41u);
    count = 42;
    ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count), 0);
    EXPECT_EQ(ReadNumber(key), 42u);
    EXPECT_EQ(lstrcmpW(u"co-op", u"Co-Op"), order);
    EXPECT_LT(lstrcmpW(u"ecole", u"\u00e9cole"), 0);
    RegCloseKey(key);
    EXPECT_GT(ResidentReadOnlyKb("libdevice.so"), after);
}

}  // namespace
