// ReadSettings and FreeSettings against a real registry: every stored form
// of the three values that a device may hold.
#include <gtest/gtest.h>

#include <string>

#include "allocation_failures.h"
#include "appstate.h"
#include "device_fixture.h"
#include "settings.h"

namespace {

const char16_t kDefaultFolder[] = u"\\Windows\\Start Menu\\Programs";

struct StoredValue {
    const char16_t* name;
    DWORD type;
    std::u16string text;  // stored as given: add the terminator to the text
};

std::u16string Terminated(std::u16string text) {
    text.push_back(0);
    return text;
}

class Settings : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        g_app = AppState{};
        g_app.defaultMenuFolder = DuplicateString(kDefaultFolder);
    }
    void TearDown() override {
        FreeSettings();
        FreeAppString(&g_app.defaultMenuFolder);
        DeviceTest::TearDown();
    }
    void Store(const StoredValue& value) {
        ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, SettingsKey, value.name, value.text.data(),
                              DWORD(value.text.size() * 2), value.type),
                  ERROR_SUCCESS);
    }
    void StoreDword(const char16_t* name, DWORD value) {
        ASSERT_EQ(SetRegDword(HKEY_CURRENT_USER, SettingsKey, name, value), ERROR_SUCCESS);
    }
};

std::u16string Text(const WCHAR* s) { return s ? std::u16string(s) : u"<null>"; }

}  // namespace

TEST_F(Settings, NoSettingsKeyGivesTheDefaults) {
    ReadSettings();
    EXPECT_EQ(Text(g_app.menuFolder), kDefaultFolder);
    EXPECT_NE(g_app.menuFolder, g_app.defaultMenuFolder) << "menuFolder must be a copy";
    EXPECT_EQ(g_app.flags & hasCustomFolder, 0u);
    EXPECT_NE(g_app.flags & useStartButton, 0u);
    EXPECT_EQ(g_app.startButtonBitmap, nullptr);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
        << "reading must not create the key";
}

TEST_F(Settings, MenuFolderInEveryStoredForm) {
    const std::u16string c259(259, u'm'), c260(260, u'm');
    struct Case {
        const char* what;
        StoredValue stored;
        bool custom;
        std::u16string folder;
    } cases[] = {
        {"a path", {u"Menu Folder", REG_SZ, Terminated(u"\\My Menu")}, true, u"\\My Menu"},
        {"empty", {u"Menu Folder", REG_SZ, Terminated(u"")}, true, u""},
        {"zero bytes", {u"Menu Folder", REG_SZ, u""}, true, u""},
        {"text ends at the first terminator", {u"Menu Folder", REG_SZ, std::u16string(u"\\A\0\\B\0", 6)}, true,
         u"\\A"},
        {"259 characters", {u"Menu Folder", REG_SZ, Terminated(c259)}, true, c259},
        {"259 characters, no terminator", {u"Menu Folder", REG_SZ, c259}, true, c259},
        {"260 characters, no terminator", {u"Menu Folder", REG_SZ, c260}, false, kDefaultFolder},
        {"260 characters", {u"Menu Folder", REG_SZ, Terminated(c260)}, false, kDefaultFolder},
        {"any type is read", {u"Menu Folder", REG_EXPAND_SZ, Terminated(u"\\X")}, true, u"\\X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.stored);
        ReadSettings();
        EXPECT_EQ(Text(g_app.menuFolder), c.folder);
        EXPECT_EQ((g_app.flags & hasCustomFolder) != 0, c.custom);
        FreeSettings();
    }
}

TEST_F(Settings, StartButtonInEveryStoredForm) {
    struct Case {
        const char* what;
        StoredValue stored;  // name null: a DWORD given below
        DWORD dword;
        bool on;
    } cases[] = {
        {"0", {nullptr, 0, u""}, 0, false},
        {"1", {nullptr, 0, u""}, 1, true},
        {"7", {nullptr, 0, u""}, 7, true},
        {"two-character string", {u"Start Button", REG_SZ, Terminated(u"ab")}, 0, true},
        {"one-character string fits 4 bytes", {u"Start Button", REG_SZ, Terminated(u"a")}, 0, true},
        {"8-byte value", {u"Start Button", REG_QWORD, std::u16string(4, u'\0')}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored.name) Store(c.stored);
        else StoreDword(u"Start Button", c.dword);
        ReadSettings();
        EXPECT_EQ((g_app.flags & useStartButton) != 0, c.on);
        FreeSettings();
    }
}

TEST_F(Settings, StartButtonBitmapInEveryStoredForm) {
    struct Case {
        const char* what;
        bool store;
        std::u16string stored;
        const char16_t* expected;  // null: no bitmap
    } cases[] = {
        {"absent", false, u"", nullptr},
        {"empty", true, Terminated(u""), nullptr},
        {"zero bytes", true, u"", nullptr},
        {"a path", true, Terminated(u"\\My Documents\\start.bmp"), u"\\My Documents\\start.bmp"},
        {"too long", true, Terminated(std::u16string(300, u'b')), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Start Button Bitmap");
        if (c.store) Store({u"Start Button Bitmap", REG_SZ, c.stored});
        ReadSettings();
        if (c.expected) {
            EXPECT_EQ(Text(g_app.startButtonBitmap), c.expected);
        } else {
            EXPECT_EQ(g_app.startButtonBitmap, nullptr);
        }
        FreeSettings();
    }
}

TEST_F(Settings, OnlyItsOwnFlagBitsChange) {
    Store({u"Menu Folder", REG_SZ, Terminated(u"\\Custom")});
    StoreDword(u"Start Button", 0);
    const DWORD others = menuTracking | hotkeyRegistered | wisBarPresent;
    g_app.flags = others | useStartButton;
    ReadSettings();
    EXPECT_EQ(g_app.flags, others | hasCustomFolder);
    FreeSettings();

    DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder");
    StoreDword(u"Start Button", 1);
    g_app.flags = hasCustomFolder;  // left over from an earlier read
    ReadSettings();
    EXPECT_EQ(g_app.flags, DWORD(useStartButton));
}

// Each copy that ReadSettings makes fails in turn, for each set of stored
// values: the menu folder's copy first (null, and no custom folder), then
// the bitmap path's (null, no external bitmap); the other field keeps its
// value, the flags are as without the failure, and nothing leaks.
TEST_F(Settings, EachFailedCopyLeavesOnlyItsFieldNullAndNoLeak) {
    struct Case {
        const char* what;
        const char16_t* folder;  // stored "Menu Folder"; null: none stored
        const char16_t* bitmap;  // stored "Start Button Bitmap"; null: none stored
        std::u16string readFolder;
        long runs;  // the copies made, then one run without a failure
    } cases[] = {
        {"both stored", u"\\Custom", u"\\b.bmp", u"\\Custom", 3},
        {"the default folder", nullptr, u"\\b.bmp", kDefaultFolder, 3},
        {"an empty folder, no bitmap", u"", nullptr, u"", 2},
        {"an empty bitmap", u"\\Custom", u"", u"\\Custom", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder");
        DeleteRegValue(HKEY_CURRENT_USER, SettingsKey, u"Start Button Bitmap");
        if (c.folder) Store({u"Menu Folder", REG_SZ, Terminated(c.folder)});
        if (c.bitmap) Store({u"Start Button Bitmap", REG_SZ, Terminated(c.bitmap)});
        const bool custom = c.folder != nullptr;
        const std::u16string bitmap = c.bitmap && *c.bitmap ? c.bitmap : u"<null>";
        long before = LiveAllocations();
        long run = 0;
        long runs = FailEachAllocationInTurn([&] {
            g_app.flags = wisBarPresent;
            ReadSettings();
            bool failed = AnAllocationFailed();
            bool folderFailed = failed && run == 0;
            bool bitmapFailed = failed && run == 1;
            EXPECT_EQ(Text(g_app.menuFolder), folderFailed ? u"<null>" : c.readFolder) << run;
            EXPECT_EQ((g_app.flags & hasCustomFolder) != 0, custom && !folderFailed) << run;
            EXPECT_EQ(g_app.flags & ~DWORD(hasCustomFolder), DWORD(wisBarPresent | useStartButton)) << run;
            EXPECT_EQ(Text(g_app.startButtonBitmap), bitmapFailed ? u"<null>" : bitmap) << run;
            FreeSettings();
            EXPECT_EQ(LiveAllocations(), before) << run;
            ++run;
        });
        EXPECT_EQ(runs, c.runs);
    }
    EXPECT_EQ(g_app.menuFolder, nullptr);
}

TEST_F(Settings, AnEmptyDefaultFolderIsCopiedToo) {
    FreeAppString(&g_app.defaultMenuFolder);
    g_app.defaultMenuFolder = EmptyString;
    ReadSettings();
    ASSERT_NE(g_app.menuFolder, nullptr);
    EXPECT_NE(g_app.menuFolder, EmptyString);
    EXPECT_EQ(Text(g_app.menuFolder), u"");
}
