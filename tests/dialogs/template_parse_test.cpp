// Reading templates: the settings program's compiled pages control by
// control, and damaged or truncated templates refused whole.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_template.h"
#include "kivset_res.h"

namespace {

class TemplateParse : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        UseSettingsResources();
    }
};

TEST_F(TemplateParse, TheGeneralPageReadsControlByControl) {
    std::vector<uint8_t> bytes = ProgramTemplate(IDD_GENERAL);
    ASSERT_FALSE(bytes.empty());
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &t));
    EXPECT_FALSE(t.extended);
    EXPECT_EQ(t.style, 0x80C808C0u);
    EXPECT_EQ(t.cx, 135);
    EXPECT_EQ(t.cy, 145);
    EXPECT_EQ(t.title, u"General");
    EXPECT_EQ(t.pointSize, 9);
    EXPECT_EQ(t.face, u"System");
    ASSERT_EQ(t.items.size(), 4u);
    EXPECT_EQ(t.items[0].id, DWORD(IDC_USECUSTOMFOLDER));
    EXPECT_EQ(t.items[0].className.text, u"BUTTON");
    EXPECT_EQ(t.items[0].title.text, u"Use custom menu at:");
    EXPECT_EQ(t.items[0].style, 0x50010003u);
    EXPECT_EQ(t.items[1].className.text, u"EDIT");
    EXPECT_EQ(t.items[1].title.text, u"");
    EXPECT_EQ(t.items[3].cy, 21);
    EXPECT_TRUE(t.items[3].creationData.empty());
}

TEST_F(TemplateParse, TheAboutIconIsAnOrdinalTitle) {
    std::vector<uint8_t> bytes = ProgramTemplate(IDD_ABOUT);
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &t));
    ASSERT_EQ(t.items.size(), 6u);
    EXPECT_EQ(t.items[0].className.text, u"STATIC");
    EXPECT_TRUE(t.items[0].title.isOrdinal);
    EXPECT_EQ(t.items[0].title.ordinal, IDI_APP);
    EXPECT_EQ(t.items[1].title.text, u"Ostravin");
    EXPECT_EQ(WORD(t.items[1].id), WORD(IDC_STATIC));
}

// Every template cut short anywhere before its end is refused, and the
// parser never reads past the cut (the sanitizer sees to that: each cut is a
// block of its own).
TEST_F(TemplateParse, ATruncatedTemplateIsRefusedAtEveryCut) {
    for (int id : {IDD_ABOUT, IDD_GENERAL, IDD_STARTBUTTON}) {
        std::vector<uint8_t> bytes = ProgramTemplate(id);
        DialogTemplate t;
        ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &t));
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + ptrdiff_t(cut));
            EXPECT_FALSE(ParseDialogTemplate(part.data(), part.size(), &t)) << "template " << id << " cut at " << cut;
        }
    }
}

TEST_F(TemplateParse, DamagedTemplatesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"more items than there are", [](std::vector<uint8_t>& b) { b[8] = 9; }},
        {"an item class ordinal no class has", [](std::vector<uint8_t>& b) {
             b = TemplateBuilder(WS_POPUP, 50, 20).Item(0x0099, u"x", 1, WS_CHILD, 0, 0, 10, 10).Bytes();
         }},
        {"a face name without its end", [](std::vector<uint8_t>& b) {
             b.resize(26 + 2 * 8);  // header, empty menu, class, "General" and part of the face
         }},
        {"creation data longer than the rest", [](std::vector<uint8_t>& b) {
             b[b.size() - 2] = 0x40;
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = ProgramTemplate(IDD_GENERAL);
        c.damage(bytes);
        DialogTemplate t;
        EXPECT_FALSE(ParseDialogTemplate(bytes.data(), bytes.size(), &t)) << c.what;
    }
}

TEST_F(TemplateParse, OutsizedExtentsAndFontsAreTakenAtTheirBounds) {
    std::vector<uint8_t> bytes = TemplateBuilder(WS_POPUP | DS_SETFONT, 32767, -3, u"", u"System", 60000)
                                     .Item(0x0082, u"a", 1, WS_CHILD, 0, 0, -32768, 32767)
                                     .Item(0x0082, u"b", 2, WS_CHILD, -7, 9, 30, 12)
                                     .Bytes();
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &t));
    EXPECT_EQ(t.cx, kMaxTemplateExtent);
    EXPECT_EQ(t.cy, 0);
    EXPECT_EQ(t.pointSize, kMaxTemplatePoints);
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].cx, 0);
    EXPECT_EQ(t.items[0].cy, kMaxTemplateExtent);
    // Sane values are kept as they are, positions too.
    EXPECT_EQ(t.items[1].x, -7);
    EXPECT_EQ(t.items[1].y, 9);
    EXPECT_EQ(t.items[1].cx, 30);
    EXPECT_EQ(t.items[1].cy, 12);
    // An item count that the bytes cannot hold is refused before anything is made.
    bytes[8] = 0xFF, bytes[9] = 0xFF;
    EXPECT_FALSE(ParseDialogTemplate(bytes.data(), bytes.size(), &t));
}

TEST_F(TemplateParse, ExtendedTemplatesReadTheirWiderFields) {
    // version 1, 0xFFFF, help id, exStyle, style, 1 item, 0, 0, 50 x 20,
    // no menu, no class, no title, 8 pt bold italic "Tahoma".
    std::vector<uint8_t> b;
    auto word = [&](WORD w) { b.push_back(uint8_t(w)), b.push_back(uint8_t(w >> 8)); };
    auto dword = [&](DWORD d) { word(WORD(d)), word(WORD(d >> 16)); };
    auto text = [&](const std::u16string& s) {
        for (char16_t ch : s) word(ch);
        word(0);
    };
    word(1), word(0xFFFF), dword(0), dword(0), dword(WS_POPUP | DS_SETFONT), word(1), word(0), word(0), word(50),
        word(20), word(0), word(0), word(0), word(8), word(FW_BOLD), word(1), text(u"Tahoma");
    while (b.size() % 4) b.push_back(0);
    dword(7), dword(0), dword(WS_CHILD | WS_VISIBLE), word(1), word(2), word(30), word(10), dword(70000), word(0xFFFF),
        word(0x0082), text(u"Hi"), word(2), word(0xABCD);
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(b.data(), b.size(), &t));
    EXPECT_TRUE(t.extended);
    EXPECT_EQ(t.weight, FW_BOLD);
    EXPECT_TRUE(t.italic);
    EXPECT_EQ(t.face, u"Tahoma");
    ASSERT_EQ(t.items.size(), 1u);
    EXPECT_EQ(t.items[0].id, 70000u);
    EXPECT_EQ(t.items[0].helpId, 7u);
    EXPECT_EQ(t.items[0].className.text, u"STATIC");
    EXPECT_EQ(t.items[0].creationData, (std::vector<uint8_t>{2, 0, 0xCD, 0xAB}));
    b.pop_back();
    EXPECT_FALSE(ParseDialogTemplate(b.data(), b.size(), &t));
}

}  // namespace
