// devctl reg and devctl settings, each call a process of its own, as a
// person or a script uses them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "registry_values.h"

namespace {

const std::string kDevctl = std::string(ORBILO_BINARY_DIR) + "/bin/devctl";

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

}  // namespace

class Devctl : public DeviceTest {
protected:
    int Run(std::vector<std::string> args, std::string* out = nullptr) {
        args.insert(args.begin(), {kDevctl, "--device", DeviceDir()});
        return RunProgram(args, out);
    }
};

TEST_F(Devctl, SetThenQueryRoundTripsEveryType) {
    struct Case {
        const char* type;
        const char* data;
        const char* printed;
    } cases[] = {
        {"REG_SZ", "\\Windows\\Start Menu\\Programs", "REG_SZ\t\\Windows\\Start Menu\\Programs"},
        {"REG_SZ", "", "REG_SZ\t"},
        {"REG_EXPAND_SZ", "%windir%", "REG_EXPAND_SZ\t%windir%"},
        {"REG_DWORD", "42", "REG_DWORD\t0x0000002a (42)"},
        {"REG_DWORD", "0xFFFFFFFF", "REG_DWORD\t0xffffffff (4294967295)"},
        {"REG_QWORD", "0x100000000", "REG_QWORD\t0x0000000100000000 (4294967296)"},
        {"REG_BINARY", "00 0a FF", "REG_BINARY\t000aff"},
        {"REG_MULTI_SZ", "one\\0two words", "REG_MULTI_SZ\tone\\0two words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.data);
        ASSERT_EQ(Run({"reg", "set", "HKCU\\Software\\Ostravin\\Orbilo", "Value", c.type, c.data}), 0);
        std::string out;
        ASSERT_EQ(Run({"reg", "query", "HKEY_CURRENT_USER\\software\\ostravin\\orbilo", "value"}, &out), 0);
        EXPECT_EQ(out, std::string(c.printed) + "\n");
    }
    // What devctl wrote, a program reads with the device's own calls.
    DWORD value = 0, size = 4;
    ASSERT_EQ(Run({"reg", "set", "HKLM\\Test", "n", "REG_DWORD", "7"}), 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Test", 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"n", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), 0);
    EXPECT_EQ(value, 7u);
    RegCloseKey(key);
}

TEST_F(Devctl, ListShowsSubkeysThenValuesAndDeleteRemovesAValue) {
    ASSERT_EQ(Run({"reg", "set", "HKCR\\.txt\\ShellNew", "", "REG_SZ", "x"}), 0);
    ASSERT_EQ(Run({"reg", "set", "HKCR\\.txt", "", "REG_SZ", "txtfile"}), 0);
    ASSERT_EQ(Run({"reg", "set", "HKCR\\.txt", "Size", "REG_DWORD", "3"}), 0);
    std::string out;
    ASSERT_EQ(Run({"reg", "list", "HKCR\\.txt"}, &out), 0);
    EXPECT_EQ(out, "ShellNew\\\n(default)\tREG_SZ\ttxtfile\nSize\tREG_DWORD\t0x00000003 (3)\n");

    EXPECT_EQ(Run({"reg", "delete", "HKCR\\.txt", "size"}), 0);
    EXPECT_EQ(Run({"reg", "query", "HKCR\\.txt", "Size"}), 2);
    ASSERT_EQ(Run({"reg", "query", "HKCR\\.txt"}, &out), 0);
    EXPECT_EQ(out, "(default)\tREG_SZ\ttxtfile\n");
}

TEST_F(Devctl, ExitCodesForMissingAndBadArguments) {
    ASSERT_EQ(Run({"reg", "set", "HKCU\\Here", "v", "REG_SZ", "x"}), 0);
    struct Case {
        std::vector<std::string> args;
        int exit;
    } cases[] = {
        {{"reg", "query", "HKCU\\Here", "v"}, 0},
        {{"reg", "query", "HKCU\\Here", "missing"}, 2},
        {{"reg", "query", "HKCU\\Missing"}, 2},
        {{"reg", "query", "HKCU\\Missing", "v"}, 2},
        {{"reg", "delete", "HKCU\\Here", "missing"}, 2},
        {{"reg", "delete", "HKCU\\Missing", "v"}, 2},
        {{"reg", "list", "HKCU\\Missing"}, 2},
        {{"reg"}, 64},
        {{"reg", "frobnicate"}, 64},
        {{"reg", "query"}, 64},
        {{"reg", "query", "HKXX\\Software"}, 64},
        {{"reg", "set", "HKCU\\Here", "v", "REG_SZ"}, 64},
        {{"reg", "set", "HKCU\\Here", "v", "REG_WHATEVER", "1"}, 64},
        {{"reg", "set", "HKCU\\Here", "v", "REG_DWORD", "12x"}, 64},
        {{"reg", "set", "HKCU\\Here", "v", "REG_DWORD", "4294967296"}, 64},
        {{"reg", "set", "HKCU\\Here", "v", "REG_DWORD", "-1"}, 64},
        {{"reg", "set", "HKCU\\Here", "v", "REG_BINARY", "abc"}, 64},
        {{"settings", "extra"}, 64},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(c.args), c.exit);
    }
    // A refused set creates nothing.
    EXPECT_EQ(Run({"reg", "set", "HKCU\\NotMade", "v", "REG_DWORD", "zz"}), 64);
    EXPECT_EQ(Run({"reg", "query", "HKCU\\NotMade"}), 2);
}

// A value too large to show is shown cut, with its size; one that is not is
// shown whole, as before.
TEST_F(Devctl, ALargeValueIsShownCutWithItsSize) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Big");
    const DWORD kShown = 64 * 1024;
    ASSERT_EQ(SetBytes(key, u"whole", REG_BINARY, Bytes(kShown, 0xAB)), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(key, u"cut", REG_BINARY, Bytes(kShown + 1, 0xCD)), ERROR_SUCCESS);
    std::u16string text(3 << 20, u'x');
    ASSERT_EQ(SetBytes(key, u"text", REG_SZ, StringBytes(text)), ERROR_SUCCESS);
    RegCloseKey(key);
    struct Case {
        const char* value;
        std::string printed;
    } cases[] = {
        {"whole", "REG_BINARY\t" + Repeat("ab", kShown) + "\n"},
        {"cut", "REG_BINARY\t" + Repeat("cd", kShown) + " ... (cut: 65536 of 65537 bytes shown)\n"},
        {"text", "REG_SZ\t" + Repeat("x", kShown / 2) + " ... (cut: 65536 of 6291458 bytes shown)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string out;
        ASSERT_EQ(Run({"reg", "query", "HKCU\\Software\\Big", c.value}, &out), 0);
        EXPECT_TRUE(out == c.printed) << out.substr(0, 80) << " ... " << out.substr(out.size() > 80 ? out.size() - 80 : 0);
    }
    std::string listed;
    ASSERT_EQ(Run({"reg", "list", "HKCU\\Software\\Big"}, &listed), 0);
    EXPECT_EQ(listed.find("whole\t" + cases[0].printed), 0u);
    EXPECT_NE(listed.find("\ncut\t" + cases[1].printed), std::string::npos);
    EXPECT_NE(listed.find("\ntext\t" + cases[2].printed), std::string::npos);
}

TEST_F(Devctl, ADamagedRegistryIsReportedAndLeftAlone) {
    ASSERT_EQ(Run({"reg", "list", "HKCU"}), 0);  // makes the device
    const std::string db = DeviceDir() + "/registry.db";
    std::ofstream(db, std::ios::binary | std::ios::trunc) << "this is not a database";
    for (std::vector<std::string> args : {std::vector<std::string>{"reg", "query", "HKCU\\Software", "v"},
                                          {"reg", "set", "HKCU\\Software", "v", "REG_SZ", "x"},
                                          {"settings"}}) {
        EXPECT_EQ(Run(args), 1) << args[1];
    }
    std::ifstream in(db, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "this is not a database");
}

TEST_F(Devctl, SettingsShowWhatTheLauncherWouldUse) {
    std::string out;
    ASSERT_EQ(Run({"settings"}, &out), 0);
    EXPECT_NE(out.find("menu folder: \\Windows\\Start Menu\\Programs (default)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("start button: on\n"), std::string::npos) << out;
    EXPECT_NE(out.find("start button bitmap: none"), std::string::npos) << out;

    const std::string key = "HKCU\\Software\\Ostravin\\Orbilo";
    ASSERT_EQ(Run({"reg", "set", key, "Menu Folder", "REG_SZ", "\\My Menu"}), 0);
    ASSERT_EQ(Run({"reg", "set", key, "Start Button", "REG_DWORD", "0"}), 0);
    ASSERT_EQ(Run({"reg", "set", key, "Start Button Bitmap", "REG_SZ", "\\start.bmp"}), 0);
    ASSERT_EQ(Run({"settings"}, &out), 0);
    EXPECT_NE(out.find("menu folder: \\My Menu (custom)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("start button: off\n"), std::string::npos) << out;
    EXPECT_NE(out.find("start button bitmap: \\start.bmp\n"), std::string::npos) << out;
}
