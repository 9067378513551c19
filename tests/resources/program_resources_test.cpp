// The programs' own resources as the platform reads them: every string with
// its exact text, LoadStringW's buffer rules, the page templates control by
// control, the pictures and the version records.
#include <string.h>

#include <vector>

#include "device_fixture.h"
#include "kernel/byte_reader.h"
#include "kernel/modules.h"
#include "resource_test_support.h"

namespace {

struct StringCase {
    UINT id;
    const char* text;  // null: not in the table
};

class ProgramResources : public DeviceTest {};

TEST_F(ProgramResources, LauncherStringsAreExact) {
    UseLauncherResources();
    const StringCase cases[] = {
        {1, "Orbilo"},
        {101, "Initialization failed"},
        {102, "Internal Error"},
        {105, "WIS Bar Logo should be displayed to raise Orbilo.  Orbilo will use its own Logo instead."},
        {106, "Settings..."},
        {110, "Help"},
        {115, "Exit"},
        {116, "A component of Orbilo is not found.  Reinstall Orbilo."},
        {123, "Refresh"},
        {143, nullptr},
        {0, nullptr},
        {2, nullptr},
    };
    HMODULE own = GetModuleHandleW(nullptr);
    for (const StringCase& c : cases) EXPECT_EQ(StringOf(own, c.id), c.text ? c.text : "<none>") << "string " << c.id;
}

TEST_F(ProgramResources, SettingsStringsAreExact) {
    UseSettingsResources();
    const StringCase cases[] = {
        {1, "Orbilo"},
        {119, "BMP file/*.bmp/All/*.*/"},
        {120, nullptr},
        {122, "Orbilo settings"},
        {139, "Could not create shortcut for automatic startup.  The Windows startup folder may be read-only or the "
              "storage is full."},
        {140, "Could not delete shortcut for automatic startup.  The shortcut may be read-only."},
        {141, nullptr},
        {142, nullptr},
    };
    HMODULE own = GetModuleHandleW(nullptr);
    for (const StringCase& c : cases) EXPECT_EQ(StringOf(own, c.id), c.text ? c.text : "<none>") << "string " << c.id;
}

TEST_F(ProgramResources, StringsAreCutToTheCallersBuffer) {
    UseLauncherResources();
    struct Case {
        int bufferMax;
        int result;
        const char16_t* text;
    } cases[] = {{1, 0, u""}, {2, 1, u"O"}, {6, 5, u"Orbil"}, {7, 6, u"Orbilo"}, {20, 6, u"Orbilo"}};
    for (const Case& c : cases) {
        WCHAR buffer[32];
        for (WCHAR& w : buffer) w = u'#';
        EXPECT_EQ(LoadStringW(nullptr, 1, buffer, c.bufferMax), c.result) << c.bufferMax;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.bufferMax;
        for (int i = c.bufferMax; i < 32; ++i) ASSERT_EQ(buffer[i], u'#') << "written beyond the buffer at " << i;
    }
}

TEST_F(ProgramResources, MissingStringGivesZeroAndAnEmptyBuffer) {
    UseLauncherResources();
    WCHAR buffer[8] = u"garbage";
    SetLastError(0);
    EXPECT_EQ(LoadStringW(nullptr, 143, buffer, 8), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(LoadStringW(nullptr, 1, nullptr, 8), 0);
}

TEST_F(ProgramResources, ZeroBufferSizeGivesAReadOnlyPointer) {
    UseLauncherResources();
    const WCHAR* text = nullptr;
    int length = LoadStringW(nullptr, 115, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 4);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, 4), u"Exit");
}

// ---- Page templates ----

struct Control {
    WORD id;
    const char16_t* cls;
    DWORD style;
    short x, y, cx, cy;
    const char16_t* text;  // null: the ordinal `ordinal`
    WORD ordinal;
};

struct Page {
    WORD id;
    const char16_t* caption;
    std::vector<Control> controls;
};

// A field of a dialog template: 0xFFFF and an ordinal, or a string.
size_t ReadField(const ByteReader& in, size_t at, std::u16string* text, WORD* ordinal) {
    text->clear();
    *ordinal = 0;
    if (in.U16(at) == 0xFFFF) {
        *ordinal = in.U16(at + 2);
        return at + 4;
    }
    while (in.Has(at, 2) && in.U16(at)) {
        *text += char16_t(in.U16(at));
        at += 2;
    }
    return at + 2;
}

void ExpectPage(HMODULE module, const Page& page) {
    SCOPED_TRACE(page.id);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(page.id), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    ByteReader in{static_cast<const uint8_t*>(LockResource(LoadResource(module, found))), SizeofResource(module, found)};
    // The frame: style, no extended style, the control count, 135 x 145.
    EXPECT_EQ(in.U32(0), 0x80C808C0u);
    EXPECT_EQ(in.U32(4), 0u);
    ASSERT_EQ(in.U16(8), page.controls.size());
    EXPECT_EQ(in.U16(14), 135);
    EXPECT_EQ(in.U16(16), 145);
    std::u16string text;
    WORD ordinal;
    size_t at = ReadField(in, 18, &text, &ordinal);  // menu
    EXPECT_TRUE(text.empty() && ordinal == 0);
    at = ReadField(in, at, &text, &ordinal);  // class
    EXPECT_TRUE(text.empty() && ordinal == 0);
    at = ReadField(in, at, &text, &ordinal);
    EXPECT_EQ(text, page.caption);
    EXPECT_EQ(in.U16(at), 9);  // points
    at = ReadField(in, at + 2, &text, &ordinal);
    EXPECT_EQ(text, u"System");
    for (const Control& c : page.controls) {
        SCOPED_TRACE(c.id);
        at = (at + 3) & ~size_t(3);
        ASSERT_TRUE(in.Has(at, 18));
        EXPECT_EQ(in.U32(at), c.style);
        EXPECT_EQ(in.U32(at + 4), 0u);
        EXPECT_EQ(short(in.U16(at + 8)), c.x);
        EXPECT_EQ(short(in.U16(at + 10)), c.y);
        EXPECT_EQ(short(in.U16(at + 12)), c.cx);
        EXPECT_EQ(short(in.U16(at + 14)), c.cy);
        EXPECT_EQ(in.U16(at + 16), c.id);
        at = ReadField(in, at + 18, &text, &ordinal);
        EXPECT_EQ(text, c.cls);
        at = ReadField(in, at, &text, &ordinal);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(ordinal, c.ordinal);
        }
        at += 2 + in.U16(at);  // creation data
    }
    EXPECT_LE(at, in.size);
}

TEST_F(ProgramResources, PageTemplatesAreAsDesigned) {
    UseSettingsResources();
    const Page pages[] = {
        {106,
         u"General",
         {{107, u"BUTTON", 0x50010003, 5, 5, 105, 10, u"Use custom menu at:", 0},
          {108, u"EDIT", 0x58810080, 10, 17, 114, 14, u"", 0},
          {130, u"BUTTON", 0x58010000, 116, 32, 12, 14, u"...", 0},
          {109, u"BUTTON", 0x50012003, 5, 53, 123, 21, u"Launch Orbilo when the device resets.", 0}}},
        {107,
         u"Blenk",
         {{114, u"BUTTON", 0x58010003, 5, 4, 70, 10, u"Use start button", 0},
          {131, u"BUTTON", 0x58010003, 5, 16, 125, 10, u"Use external skin for start button:", 0},
          {127, u"EDIT", 0x58810080, 10, 27, 110, 14, u"", 0},
          {128, u"BUTTON", 0x58010000, 122, 27, 12, 14, u"...", 0}}},
        {104,
         u"About",
         {{65535, u"STATIC", 0x50000003, 7, 7, 20, 20, nullptr, 101},
          {65535, u"STATIC", 0x50020000, 28, 10, 34, 8, u"Ostravin", 0},
          {113, u"STATIC", 0x50020000, 63, 10, 58, 8, u"OrbiloBlenk", 0},
          {101, u"STATIC", 0x50020000, 28, 21, 91, 8, u"Ver", 0},
          {65535, u"STATIC", 0x50020000, 28, 32, 100, 8, u"Copyright (C) 2002 Ostravin", 0},
          {65535, u"STATIC", 0x50020000, 28, 43, 87, 8, u"www.ostravin.example", 0}}},
    };
    for (const Page& page : pages) ExpectPage(nullptr, page);
}

// ---- Pictures ----

void ExpectIconGroup(HMODULE module) {
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    ByteReader in{static_cast<const uint8_t*>(LockResource(LoadResource(module, group))), SizeofResource(module, group)};
    ASSERT_EQ(in.U16(4), 2);  // images
    int sizes[2];
    for (int i = 0; i < 2; ++i) {
        size_t e = 6 + size_t(i) * 14;
        ASSERT_TRUE(in.Has(e, 14));
        sizes[i] = in.bytes[e];
        EXPECT_EQ(in.bytes[e + 1], in.bytes[e]);  // square
        EXPECT_EQ(in.bytes[e + 2], 16);           // colours
        EXPECT_EQ(in.U16(e + 6), 4);              // bits per pixel
        HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(in.U16(e + 12)), RT_ICON);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(SizeofResource(module, image), in.U32(e + 8));
    }
    EXPECT_EQ(sizes[0], 32);
    EXPECT_EQ(sizes[1], 16);
}

TEST_F(ProgramResources, BothProgramsCarryTheIconInTwoSizes) {
    UseLauncherResources();
    ExpectIconGroup(nullptr);
    UseSettingsResources();
    ExpectIconGroup(nullptr);
}

TEST_F(ProgramResources, StartButtonBitmapIs25By26At8Bits) {
    UseLauncherResources();
    HRSRC bitmap = FindResourceW(nullptr, MAKEINTRESOURCEW(102), RT_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    ByteReader in{static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, bitmap))), SizeofResource(nullptr, bitmap)};
    ASSERT_TRUE(in.Has(0, 40));
    EXPECT_EQ(in.U32(0), 40u);  // a BITMAPINFOHEADER, no file header
    EXPECT_EQ(in.U32(4), 25u);
    EXPECT_EQ(in.U32(8), 26u);
    EXPECT_EQ(in.U16(14), 8);
    uint32_t colours = in.U32(32) ? in.U32(32) : 256;
    EXPECT_EQ(in.size, 40 + colours * 4 + 28 * 26);  // rows padded to 28 bytes
}

// ---- Version records ----

bool Contains(const ByteReader& in, const std::u16string& text) {
    std::string needle(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return std::string(reinterpret_cast<const char*>(in.bytes), in.size).find(needle) != std::string::npos;
}

void ExpectVersion(const std::u16string& translation, const std::u16string& fileName, DWORD translationValue) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_VERSION);
    ASSERT_NE(found, nullptr);
    ByteReader in{static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found))), SizeofResource(nullptr, found)};
    // VS_FIXEDFILEINFO follows the key "VS_VERSION_INFO" at offset 40.
    EXPECT_EQ(in.U32(40), 0xFEEF04BDu);
    EXPECT_EQ(in.U32(48), 0x00030002u);  // file version 3.2
    EXPECT_EQ(in.U32(52), 0x00000001u);  // .0.1
    EXPECT_EQ(in.U32(56), 0x00030002u);  // product version
    EXPECT_EQ(in.U32(60), 0x00000001u);
    EXPECT_TRUE(Contains(in, translation));
    EXPECT_TRUE(Contains(in, fileName));
    EXPECT_TRUE(Contains(in, u"3, 2, 0, 1"));
    EXPECT_EQ(in.U32(in.size - 4), translationValue);  // the Translation value closes the record
}

TEST_F(ProgramResources, VersionRecordsNameFileVersionAndTranslation) {
    UseSettingsResources();
    ExpectVersion(u"041104b0", u"kivset.exe", 0x04B00411);
    UseLauncherResources();
    ExpectVersion(u"040904b0", u"kivra.exe", 0x04B00409);
}

// ---- Lookup rules, on a .res made by hand ----

// One .res entry: a named or numbered type and name, a language and data.
void AppendEntry(std::string* res, const std::u16string& type, WORD typeId, const std::u16string& name, WORD nameId,
                 WORD language, const std::string& data) {
    auto u16 = [](std::string* s, uint16_t v) { s->append({char(v & 0xFF), char(v >> 8)}); };
    auto u32 = [&](std::string* s, uint32_t v) { u16(s, v & 0xFFFF), u16(s, v >> 16); };
    auto key = [&](std::string* s, const std::u16string& text, WORD id) {
        if (text.empty()) return u16(s, 0xFFFF), u16(s, id);
        for (char16_t c : text) u16(s, c);
        u16(s, 0);
    };
    std::string header;
    key(&header, type, typeId);
    key(&header, name, nameId);
    while (header.size() % 4) header += '\0';
    u32(&header, 0), u16(&header, 0x1030), u16(&header, language), u32(&header, 0), u32(&header, 0);
    u32(res, uint32_t(data.size()));
    u32(res, uint32_t(header.size() + 8));
    *res += header + data;
    while (res->size() % 4) *res += '\0';
}

std::string EmptyRes() {
    std::string res;
    AppendEntry(&res, u"", 0, u"", 0, 0, "");
    return res;
}

TEST_F(ProgramResources, LookupPrefersTheNeutralLanguageThenTheFirst) {
    static std::string res = EmptyRes();
    AppendEntry(&res, u"", 10, u"", 5, 0x0407, "german");
    AppendEntry(&res, u"", 10, u"", 5, 0x0000, "neutral");
    AppendEntry(&res, u"", 10, u"", 6, 0x0409, "english");
    AppendEntry(&res, u"", 10, u"", 6, 0x0407, "deutsch");
    AppendEntry(&res, u"PICTURE", 0, u"Logo", 0, 0x0409, "named");
    ASSERT_TRUE(SetProgramResources(res.data(), res.size()));
    auto text = [](LPCWSTR name, LPCWSTR type) {
        HRSRC r = FindResourceW(nullptr, name, type);
        if (!r) return std::string("<none>");
        return std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, r))), SizeofResource(nullptr, r));
    };
    EXPECT_EQ(text(MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(10)), "neutral");
    EXPECT_EQ(text(MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(10)), "english");
    EXPECT_EQ(text(u"#6", u"#10"), "english");
    EXPECT_EQ(text(u"LOGO", u"picture"), "named");
    EXPECT_EQ(text(u"Logo", MAKEINTRESOURCEW(10)), "<none>");
    EXPECT_EQ(text(MAKEINTRESOURCEW(7), MAKEINTRESOURCEW(10)), "<none>");
    EXPECT_EQ(text(u"#", u"#10"), "<none>");
}

TEST_F(ProgramResources, DamagedResFileIsRefused) {
    std::string res = EmptyRes();
    AppendEntry(&res, u"", 6, u"", 1, 0x0409, std::string("\x02\0H\0i\0", 6));
    for (size_t cut = 1; cut < res.size(); ++cut) {
        std::string part = res.substr(0, cut);
        ResourceDirectory directory;
        // A cut inside an entry refuses the file; a cut after the first
        // (empty) entry or in the last one's padding loses nothing.
        bool parsed = ParseResFile(reinterpret_cast<const uint8_t*>(part.data()), part.size(), &directory);
        EXPECT_EQ(parsed, cut == 32 || cut >= res.size() - 2) << cut;
    }
    std::string notRes = "\x10\0\0\0\x20\0\0\0garbage that is no resource file";
    ResourceDirectory directory;
    EXPECT_FALSE(ParseResFile(reinterpret_cast<const uint8_t*>(notRes.data()), notRes.size(), &directory));
}

}  // namespace
