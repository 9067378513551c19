// SHGetAppKeyAssoc from the hardware-button assignments, and its export
// from the built-in "aygshell.dll".
#include "device.h"
#include "device_fixture.h"

namespace {

// Writes button assignments to the registry and checks which key code SHGetAppKeyAssoc returns for
// a program's file name. Assign stores one button number with a program path, and the tests then
// ask by name, directly or through the exported function.
class AppKeyTest : public DeviceTest {
protected:
    void Assign(const char16_t* button, const char16_t* program) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Device\\Buttons", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  0);
        // The byte count includes the terminating null: "\Windows\tasks.exe" has 18 characters, so
        // 38 bytes are stored.
        RegSetValueExW(key, button, 0, REG_SZ, reinterpret_cast<const BYTE*>(program),
                       DWORD((std::char_traits<char16_t>::length(program) + 1) * 2));
        RegCloseKey(key);
    }
};

// Buttons 2 and 4 both start kivra.exe, and 2 wins. Only the file name counts, in any case but
// with its extension; 0 means no button.
TEST_F(AppKeyTest, LowestButtonOfTheProgramWins) {
    EXPECT_EQ(SHGetAppKeyAssoc(u"kivra.exe"), 0);  // no assignments at all
    Assign(u"1", u"\\Windows\\calendar.exe");
    Assign(u"2", u"\\Program Files\\Orbilo\\KIVRA.EXE");
    Assign(u"4", u"\\Program Files\\Orbilo\\kivra.exe");
    Assign(u"3", u"\\Windows\\tasks.exe");
    struct Case {
        const char16_t* exe;
        BYTE key;
    } cases[] = {
        {u"kivra.exe", VK_APP2}, {u"Kivra.Exe", VK_APP2}, {u"calendar.exe", VK_APP1}, {u"tasks.exe", VK_APP3},
        {u"kivra", 0},           {u"contacts.exe", 0},    {u"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SHGetAppKeyAssoc(c.exe), c.key);
}

TEST_F(AppKeyTest, FoundInTheBuiltInLibrary) {
    Assign(u"1", u"\\Program Files\\kivra.exe");
    HMODULE module = LoadLibraryW(u"aygshell.dll");
    ASSERT_NE(module, nullptr);
    auto function = reinterpret_cast<BYTE (*)(LPCWSTR)>(
        reinterpret_cast<void*>(GetProcAddressW(module, u"SHGetAppKeyAssoc")));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function(u"kivra.exe"), VK_APP1);
    // The function pointer is not used after this.
    FreeLibrary(module);
}

}  // namespace
