// Reading page templates: their length in both layouts, their caption, the
// child-dialog copy, and templates that end too soon.
#include <gtest/gtest.h>
#include <string.h>

#include "commctrl/page_template.h"
#include "sheet_fixture.h"

namespace {

void Put(std::vector<uint8_t>& bytes, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}
void PutWord(std::vector<uint8_t>& bytes, uint16_t w) { Put(bytes, &w, 2); }
void PutDword(std::vector<uint8_t>& bytes, uint32_t d) { Put(bytes, &d, 4); }
void PutText(std::vector<uint8_t>& bytes, const std::u16string& text) {
    for (char16_t c : text) PutWord(bytes, c);
    PutWord(bytes, 0);
}

// The extended layout: a header with help id and weight, one item with a
// class given by ordinal and four bytes of creation data.
std::vector<uint8_t> ExtendedTemplate(const std::u16string& caption) {
    std::vector<uint8_t> b;
    PutWord(b, 1);
    PutWord(b, 0xFFFF);
    PutDword(b, 0);           // help id
    PutDword(b, 0);           // extended style
    PutDword(b, 0x80C808C0);  // style
    PutWord(b, 1);            // items
    for (int16_t v : {0, 0, 135, 145}) Put(b, &v, 2);
    PutWord(b, 0);  // menu
    PutWord(b, 0);  // class
    PutText(b, caption);
    PutWord(b, 9);  // point size, weight, italic and charset
    PutWord(b, 400);
    b.push_back(0);
    b.push_back(1);
    PutText(b, u"System");
    while (b.size() % 4) b.push_back(0);
    PutDword(b, 0);           // help id
    PutDword(b, 0);           // extended style
    PutDword(b, 0x50010003);  // style
    for (int16_t v : {5, 5, 100, 10}) Put(b, &v, 2);
    PutDword(b, 107);  // id
    PutWord(b, 0xFFFF);
    PutWord(b, 0x0080);  // BUTTON by ordinal
    PutText(b, u"Use it");
    PutWord(b, 4);
    PutDword(b, 0xDEADBEEF);
    return b;
}

TEST(PageTemplate, BothLayoutsAreReadToTheirEnd) {
    std::vector<uint32_t> standard = MemoryTemplate(u"General", 2);
    const auto* plain = reinterpret_cast<const DLGTEMPLATE*>(standard.data());
    size_t plainSize = DialogTemplateSize(plain, standard.size() * 4);
    EXPECT_GT(plainSize, standard.size() * 4 - 4);
    EXPECT_LE(plainSize, standard.size() * 4);
    EXPECT_EQ(DialogTemplateCaption(plain, plainSize), u"General");

    std::vector<uint8_t> extended = ExtendedTemplate(u"Blenk");
    const auto* ex = reinterpret_cast<const DLGTEMPLATE*>(extended.data());
    EXPECT_EQ(DialogTemplateSize(ex, extended.size()), extended.size());
    EXPECT_EQ(DialogTemplateCaption(ex, extended.size()), u"Blenk");
    int cx = 0, cy = 0;
    DialogTemplateExtent(ex, &cx, &cy);
    EXPECT_EQ(cx, 135);
    EXPECT_EQ(cy, 145);
}

TEST(PageTemplate, ATemplateCutShortIsRefusedAtEveryLength) {
    std::vector<uint8_t> extended = ExtendedTemplate(u"Blenk");
    for (size_t limit = 0; limit < extended.size(); ++limit) {
        std::vector<uint8_t> cut(extended.begin(), extended.begin() + long(limit));
        cut.resize(limit + 1);  // never an empty buffer; the limit says where it ends
        EXPECT_EQ(DialogTemplateSize(reinterpret_cast<const DLGTEMPLATE*>(cut.data()), limit), 0u) << limit;
    }
    std::vector<uint32_t> standard = MemoryTemplate(u"General", 1);
    size_t full = DialogTemplateSize(reinterpret_cast<const DLGTEMPLATE*>(standard.data()), standard.size() * 4);
    for (size_t limit = 0; limit < full; ++limit)
        EXPECT_EQ(DialogTemplateSize(reinterpret_cast<const DLGTEMPLATE*>(standard.data()), limit), 0u) << limit;
}

TEST(PageTemplate, TheChildCopyLosesTheFrameAndKeepsEverythingElse) {
    std::vector<uint8_t> extended = ExtendedTemplate(u"Blenk");
    const auto* ex = reinterpret_cast<const DLGTEMPLATE*>(extended.data());
    std::vector<uint32_t> copy = ChildPageTemplate(ex, extended.size());
    const auto* child = reinterpret_cast<const DLGTEMPLATE*>(copy.data());
    EXPECT_EQ(DialogTemplateStyle(child), uint32_t(WS_CHILD | DS_CONTROL | DS_SETFONT));
    EXPECT_EQ(DialogTemplateSize(child, copy.size() * 4), extended.size());
    EXPECT_EQ(memcmp(reinterpret_cast<const uint8_t*>(copy.data()) + 16, extended.data() + 16, extended.size() - 16), 0);

    std::vector<uint32_t> standard = MemoryTemplate(u"General", 1);
    std::vector<uint32_t> plainCopy = ChildPageTemplate(reinterpret_cast<const DLGTEMPLATE*>(standard.data()),
                                                        standard.size() * 4);
    EXPECT_EQ(DialogTemplateStyle(reinterpret_cast<const DLGTEMPLATE*>(plainCopy.data())),
              uint32_t(WS_CHILD | DS_CONTROL | DS_SETFONT));
}

}  // namespace
