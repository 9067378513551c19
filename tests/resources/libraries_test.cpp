// LoadLibraryW and its companions: the search for a bare name, reference
// counts, the three kinds of library, and files that are no library at all.
#include <unistd.h>

#include <random>

#include "device_fixture.h"
#include "kernel/builtin_libraries.h"
#include "kernel/modules.h"
#include "resource_test_support.h"

namespace {

class Libraries : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        SetProgramPath(u"\\Program Files\\Orbilo\\kivra.exe");
    }
    void Install(const std::string& relativeToFs, const std::string& hostSource) {
        std::string bytes = ReadHostFile(hostSource);
        ASSERT_FALSE(bytes.empty()) << hostSource;
        WriteHostFile(relativeToFs, bytes);
    }
    std::string PathOf(HMODULE module) {
        WCHAR path[MAX_PATH];
        return GetModuleFileNameW(module, path, MAX_PATH) ? Narrow(path) : "<none>";
    }
};

TEST_F(Libraries, BareNameIsSearchedInTheProgramsFolderThenInWindows) {
    Install("Windows/kivra.dll", ODD_LIBRARY);
    Install("Program Files/Orbilo/kivra.dll", SAMPLE_LIBRARY);
    HMODULE first = LoadLibraryW(u"kivra.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PathOf(first), "\\Program Files\\Orbilo\\kivra.dll");
    EXPECT_EQ(StringOf(first, 115), "Beenden");
    ASSERT_TRUE(FreeLibrary(first));

    std::remove(HostPath("Program Files/Orbilo/kivra.dll").c_str());
    HMODULE second = LoadLibraryW(u"KIVRA");  // letter case and the missing extension do not matter
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PathOf(second), "\\Windows\\kivra.dll");
    EXPECT_EQ(StringOf(second, 115), "<none>");
    EXPECT_EQ(StringOf(second, 106), "Einstellungen...");
    FreeLibrary(second);
}

TEST_F(Libraries, NameWithABackslashIsTakenAsGiven) {
    Install("Extras/kivra.dll", SAMPLE_LIBRARY);
    Install("Windows/kivra.dll", ODD_LIBRARY);
    HMODULE library = LoadLibraryW(u"\\Extras\\kivra.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(StringOf(library, 110), "Hilfe");
    EXPECT_EQ(LoadLibraryW(u"/extras/KIVRA.DLL"), library);  // either separator, any letter case
    FreeLibrary(library);
    FreeLibrary(library);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"\\Elsewhere\\kivra.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

TEST_F(Libraries, LinkThatLeadsOutsideTheDeviceIsNotFollowed) {
    MakeHostDir("Windows");
    ASSERT_EQ(symlink(SAMPLE_LIBRARY, HostPath("Windows/kivra.dll").c_str()), 0);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"kivra.dll"), nullptr);
    EXPECT_NE(GetLastError(), 0u);
}

TEST_F(Libraries, MissingLibraryFailsWithModNotFound) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"kivra.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryW(u""), nullptr);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
}

TEST_F(Libraries, EachLoadCountsAReference) {
    Install("Windows/kivra.dll", SAMPLE_LIBRARY);
    HMODULE a = LoadLibraryW(u"kivra.dll");
    HMODULE b = LoadLibraryW(u"\\WINDOWS\\KIVRA.DLL");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(GetModuleHandleW(u"kivra.dll"), a);  // not counted
    ASSERT_TRUE(FreeLibrary(a));
    EXPECT_EQ(StringOf(a, 115), "Beenden");  // one reference left
    ASSERT_TRUE(FreeLibrary(b));
    EXPECT_EQ(GetModuleHandleW(u"kivra.dll"), nullptr);
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(a));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(FindResourceW(a, MAKEINTRESOURCEW(106), RT_DIALOG), nullptr);
}

TEST_F(Libraries, ResourceLibraryHasResourcesAndNoCode) {
    Install("Windows/kivra.dll", SAMPLE_LIBRARY);
    HMODULE library = LoadLibraryW(u"kivra.dll");
    ASSERT_NE(library, nullptr);
    const std::pair<UINT, const char*> strings[] = {
        {115, "Beenden"}, {143, "(Leer)"}, {120, "Ordner/*.*/"}, {141, "Eigener Menüordner"}, {142, "Externes Bild"},
        {122, "Orbilo-Einstellungen"}, {1, "<none>"}};
    for (auto& [id, text] : strings) EXPECT_EQ(StringOf(library, id), text) << id;
    for (WORD page : {104, 106, 107}) EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(page), RT_DIALOG), nullptr);
    EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(101), RT_GROUP_ICON), nullptr);
    SetLastError(0);
    EXPECT_EQ(GetProcAddressW(library, u"DllMain"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    FreeLibrary(library);
}

TEST_F(Libraries, CodeLibraryExportsAreFoundByName) {
    Install("Windows/qpickdlg.dll", CODE_LIBRARY);
    HMODULE library = LoadLibraryW(u"qpickdlg.dll");
    ASSERT_NE(library, nullptr);
    auto answer = reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddressW(library, u"ProbeAnswer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddressW(library, u"NoSuchEntry"), nullptr);
    EXPECT_EQ(GetProcAddressW(library, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(FindResourceW(library, MAKEINTRESOURCEW(1), RT_STRING), nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

TEST_F(Libraries, TwoCodeLibrariesStayApart) {
    Install("Windows/first.dll", CODE_LIBRARY);
    Install("Windows/second.dll", SECOND_CODE_LIBRARY);
    Install("Windows/same.dll", CODE_LIBRARY);
    using NameProc = const char* (*)();
    auto nameOf = [](HMODULE library) {
        auto proc = reinterpret_cast<NameProc>(reinterpret_cast<void (*)()>(GetProcAddressW(library, u"ProbeName")));
        return proc ? std::string(proc()) : std::string("<none>");
    };
    HMODULE first = LoadLibraryW(u"first.dll");
    HMODULE second = LoadLibraryW(u"second.dll");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(nameOf(first), "codelib");
    EXPECT_EQ(nameOf(second), "second");
    FreeLibrary(first);
    HMODULE again = LoadLibraryW(u"same.dll");  // a copy of the first, loaded afresh
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(nameOf(again), "codelib");
    EXPECT_EQ(nameOf(second), "second");
    FreeLibrary(again);
    FreeLibrary(second);
}

intptr_t ProbeBuiltin() { return 7; }

TEST_F(Libraries, BuiltinLibraryCanBeSwitchedOffPerDevice) {
    RegisterBuiltinExport(u"probebuiltin.dll", "Probe", &ProbeBuiltin);
    HMODULE library = LoadLibraryW(u"ProbeBuiltin.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetProcAddressW(library, u"Probe"), &ProbeBuiltin);
    EXPECT_EQ(GetProcAddressW(library, u"Other"), nullptr);
    EXPECT_EQ(PathOf(library), "\\Windows\\probebuiltin.dll");
    EXPECT_EQ(LoadLibraryW(u"probebuiltin.dll"), library);
    FreeLibrary(library);
    FreeLibrary(library);

    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Platform\\Disabled Libraries", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              0);
    DWORD on = 1, off = 0;
    ASSERT_EQ(RegSetValueExW(key, u"probebuiltin.dll", 0, REG_DWORD, reinterpret_cast<BYTE*>(&on), 4), 0);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"probebuiltin.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    ASSERT_EQ(RegSetValueExW(key, u"probebuiltin.dll", 0, REG_DWORD, reinterpret_cast<BYTE*>(&off), 4), 0);
    RegCloseKey(key);
    library = LoadLibraryW(u"probebuiltin.dll");
    EXPECT_NE(library, nullptr);
    FreeLibrary(library);
}

TEST_F(Libraries, ProgramModuleAndItsFileName) {
    HMODULE own = GetModuleHandleW(nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(PathOf(own), "\\Program Files\\Orbilo\\kivra.exe");
    EXPECT_EQ(PathOf(nullptr), "\\Program Files\\Orbilo\\kivra.exe");
    EXPECT_EQ(GetModuleHandleW(u"kivra.exe"), own);
    WCHAR small[5];
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(own, small, 5), 4u);
    EXPECT_EQ(std::u16string(small), u"\\Pro");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_TRUE(FreeLibrary(own));  // the program's own module is never unloaded
    EXPECT_EQ(GetModuleHandleW(nullptr), own);
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(&small)));
    EXPECT_EQ(GetProcAddressW(reinterpret_cast<HMODULE>(&small), u"x"), nullptr);
}

// ---- Files that are not usable libraries ----

std::string Patched(std::string bytes, size_t offset, uint32_t value, int width = 4) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// Where the fields of the sample library lie, found as a loader finds them.
struct Layout {
    size_t pe, sectionTable, rsrcHeader, rsrcRaw;
};

Layout LayoutOf(const std::string& b) {
    Layout l{};
    l.pe = U32(b, 0x3C);
    size_t optional = l.pe + 24;
    uint16_t optionalSize = uint16_t(uint8_t(b[l.pe + 20]) | uint8_t(b[l.pe + 21]) << 8);
    uint16_t sections = uint16_t(uint8_t(b[l.pe + 6]) | uint8_t(b[l.pe + 7]) << 8);
    l.sectionTable = optional + optionalSize;
    for (size_t i = 0; i < sections; ++i) {
        size_t s = l.sectionTable + i * 40;
        if (b.compare(s, 5, ".rsrc") == 0) {
            l.rsrcHeader = s;
            l.rsrcRaw = U32(b, s + 20);
        }
    }
    return l;
}

class DamagedLibraries : public Libraries {
protected:
    // Installs `bytes` as \Windows\kivra.dll and tries to load it; a library
    // that loads is searched through, so a bad read would show under ASan.
    bool Loads(const std::string& bytes) {
        WriteHostFile("Windows/kivra.dll", bytes);
        SetLastError(0);
        HMODULE library = LoadLibraryW(u"kivra.dll");
        if (!library) {
            EXPECT_NE(GetLastError(), 0u);
            return false;
        }
        for (UINT id = 0; id < 200; ++id) StringOf(library, id);
        for (WORD type = 1; type < 20; ++type)
            for (WORD name = 1; name < 110; ++name)
                if (HRSRC r = FindResourceW(library, MAKEINTRESOURCEW(name), MAKEINTRESOURCEW(type))) {
                    const uint8_t* data = static_cast<const uint8_t*>(LockResource(LoadResource(library, r)));
                    volatile uint8_t sum = 0;
                    for (DWORD i = 0; i < SizeofResource(library, r); ++i) sum = uint8_t(sum + data[i]);
                }
        FreeLibrary(library);
        return true;
    }
};

TEST_F(DamagedLibraries, SampleLoadsAsBuilt) { EXPECT_TRUE(Loads(ReadHostFile(SAMPLE_LIBRARY))); }

TEST_F(DamagedLibraries, FilesThatAreNoLibraryAreRefused) {
    std::string sample = ReadHostFile(SAMPLE_LIBRARY);
    std::string code = ReadHostFile(CODE_LIBRARY);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "This is not a library.\n"},
        {"MZ alone", "MZ"},
        {"DOS header only", sample.substr(0, 64)},
        {"headers only", sample.substr(0, 0x200)},
        {"cut in the resource tree", sample.substr(0, LayoutOf(sample).rsrcRaw + 20)},
        {"cut in the resource data", sample.substr(0, LayoutOf(sample).rsrcRaw + 0x300)},
        {"PE offset beyond the file", Patched(sample, 0x3C, 0x7FFFFFF0)},
        {"bad PE signature", Patched(sample, LayoutOf(sample).pe, 0x12345678)},
        {"unknown optional header", Patched(sample, LayoutOf(sample).pe + 24, 0x1234, 2)},
        {"too many sections", Patched(sample, LayoutOf(sample).pe + 6, 0xFFFF, 2)},
        {"resource raw data beyond the file", Patched(sample, LayoutOf(sample).rsrcHeader + 20, 0x7FFFFF00)},
        {"resource directory with 65535 entries", Patched(sample, LayoutOf(sample).rsrcRaw + 14, 0xFFFF, 2)},
        {"type entry pointing outside", Patched(sample, LayoutOf(sample).rsrcRaw + 20, 0x8FFFFFF0)},
        {"cut code library", code.substr(0, code.size() / 3)},
        {"ELF header only", code.substr(0, 64)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(Loads(bytes)) << what;
}

TEST_F(DamagedLibraries, TruncationAndNoiseNeverCrash) {
    std::string sample = ReadHostFile(SAMPLE_LIBRARY);
    size_t tree = LayoutOf(sample).rsrcRaw;
    for (size_t cut = 0; cut < sample.size(); cut += 61) {
        bool loaded = Loads(sample.substr(0, cut));
        if (cut < tree + 16) {
            EXPECT_FALSE(loaded) << cut;
        }
    }
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = sample;
        for (int flips = 0; flips < 8; ++flips) {
            // Most damage in the resource tree, some anywhere.
            size_t at = round % 3 ? tree + random() % (sample.size() - tree) : random() % sample.size();
            bytes[at] = char(random());
        }
        Loads(bytes);
    }
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(random());
    EXPECT_FALSE(Loads(noise));
    noise[0] = 'M', noise[1] = 'Z';
    EXPECT_FALSE(Loads(noise));
}

}  // namespace
