// Dialog templates as a property sheet reads them. The walk follows the
// standard binary layout: a header, three name-or-ordinal fields (menu, class,
// caption), the font when DS_SETFONT is set, then the items, each starting on
// a DWORD boundary of the template.
#include "commctrl/page_template.h"

#include <string.h>

namespace {

const uint16_t kExtendedSignature = 0xFFFF;
const size_t kHeaderSize = 18;
const size_t kExtendedHeaderSize = 26;
const size_t kItemSize = 18;
const size_t kExtendedItemSize = 24;

// A bounded reader over the template's bytes.
struct TemplateReader {
    const uint8_t* base;
    size_t limit;
    size_t at = 0;
    bool ok = true;

    bool Need(size_t bytes) {
        if (!ok || at > limit || limit - at < bytes) ok = false;
        return ok;
    }
    uint16_t Word() {
        if (!Need(2)) return 0;
        uint16_t value;
        memcpy(&value, base + at, 2);
        at += 2;
        return value;
    }
    void Skip(size_t bytes) {
        if (Need(bytes)) at += bytes;
    }
    void AlignDword() { Skip((4 - at % 4) % 4); }
    // A name-or-ordinal field; the text of a name goes to *text when given.
    void NameOrOrdinal(std::u16string* text = nullptr) {
        uint16_t first = Word();
        if (!ok || first == 0) return;
        if (first == 0xFFFF) {
            Word();
            return;
        }
        for (uint16_t c = first; ok && c != 0; c = Word()) {
            if (text) text->push_back(char16_t(c));
        }
    }
    void String() { NameOrOrdinal(); }
};

bool IsExtended(const DLGTEMPLATE* dlgTemplate) {
    uint16_t words[2];
    memcpy(words, dlgTemplate, 4);
    return words[0] == 1 && words[1] == kExtendedSignature;
}

// Reads the header up to and including the caption; the number of items goes
// to *items, the style to *style.
void ReadHeader(TemplateReader& reader, bool extended, uint32_t* style, unsigned* items, std::u16string* caption) {
    if (!reader.Need(extended ? kExtendedHeaderSize : kHeaderSize)) return;
    const size_t styleAt = extended ? 12 : 0;
    const size_t countAt = extended ? 16 : 8;
    memcpy(style, reader.base + styleAt, 4);
    uint16_t count;
    memcpy(&count, reader.base + countAt, 2);
    *items = count;
    reader.Skip(extended ? kExtendedHeaderSize : kHeaderSize);
    reader.NameOrOrdinal();  // menu
    reader.NameOrOrdinal();  // class
    reader.NameOrOrdinal(caption);
}

}  // namespace

uint32_t DialogTemplateStyle(const DLGTEMPLATE* dlgTemplate) {
    uint32_t style;
    memcpy(&style, reinterpret_cast<const uint8_t*>(dlgTemplate) + (IsExtended(dlgTemplate) ? 12 : 0), 4);
    return style;
}

size_t DialogTemplateSize(const DLGTEMPLATE* dlgTemplate, size_t limit) {
    if (!dlgTemplate || limit < kHeaderSize) return 0;
    const bool extended = IsExtended(dlgTemplate);
    TemplateReader reader{reinterpret_cast<const uint8_t*>(dlgTemplate), limit};
    uint32_t style = 0;
    unsigned items = 0;
    ReadHeader(reader, extended, &style, &items, nullptr);
    if (style & DS_SETFONT) {
        reader.Skip(extended ? 6 : 2);  // point size (and weight, italic, charset)
        reader.String();
    }
    for (unsigned i = 0; i < items && reader.ok; ++i) {
        reader.AlignDword();
        reader.Skip(extended ? kExtendedItemSize : kItemSize);
        reader.NameOrOrdinal();  // class
        reader.NameOrOrdinal();  // title
        uint16_t extra = reader.Word();
        reader.Skip(extra);
    }
    return reader.ok ? reader.at : 0;
}

std::u16string DialogTemplateCaption(const DLGTEMPLATE* dlgTemplate, size_t size) {
    std::u16string caption;
    if (!dlgTemplate || size < kHeaderSize) return caption;
    TemplateReader reader{reinterpret_cast<const uint8_t*>(dlgTemplate), size};
    uint32_t style = 0;
    unsigned items = 0;
    ReadHeader(reader, IsExtended(dlgTemplate), &style, &items, &caption);
    if (!reader.ok) caption.clear();
    return caption;
}

std::vector<uint32_t> ChildPageTemplate(const DLGTEMPLATE* dlgTemplate, size_t size) {
    std::vector<uint32_t> copy((size + 3) / 4, 0);
    memcpy(copy.data(), dlgTemplate, size);
    const size_t styleAt = IsExtended(dlgTemplate) ? 12 : 0;
    uint32_t style;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(copy.data());
    memcpy(&style, bytes + styleAt, 4);
    style &= ~uint32_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE);
    style |= WS_CHILD | DS_CONTROL;
    memcpy(bytes + styleAt, &style, 4);
    return copy;
}

void DialogTemplateExtent(const DLGTEMPLATE* dlgTemplate, int* cx, int* cy) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(dlgTemplate);
    const size_t at = IsExtended(dlgTemplate) ? 22 : 14;
    int16_t extent[2];
    memcpy(extent, bytes + at, 4);
    *cx = extent[0];
    *cy = extent[1];
}
