#include "template_builder.h"

TemplateBuilder::TemplateBuilder(DWORD style, short cx, short cy, const std::u16string& title,
                                 const std::u16string& face, WORD points) {
    Dword(style);
    Dword(0);
    Word(0);  // the item count, filled in as items come
    Word(0);
    Word(0);
    Word(WORD(cx));
    Word(WORD(cy));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
    if (style & DS_SETFONT) {
        Word(points);
        Text(face);
    }
}

void TemplateBuilder::Word(WORD w) {
    bytes_.push_back(uint8_t(w));
    bytes_.push_back(uint8_t(w >> 8));
}

void TemplateBuilder::Dword(DWORD d) {
    Word(WORD(d));
    Word(WORD(d >> 16));
}

void TemplateBuilder::Text(const std::u16string& s) {
    for (char16_t c : s) Word(WORD(c));
    Word(0);
}

void TemplateBuilder::Align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
}

void TemplateBuilder::ItemHead(WORD id, DWORD style, short x, short y, short cx, short cy) {
    Align();
    Dword(style);
    Dword(0);
    Word(WORD(x));
    Word(WORD(y));
    Word(WORD(cx));
    Word(WORD(cy));
    Word(id);
}

void TemplateBuilder::ItemTail(const std::u16string& text) {
    Text(text);
    Word(0);  // no creation data
    ++count_;
    bytes_[8] = uint8_t(count_);
    bytes_[9] = uint8_t(count_ >> 8);
}

TemplateBuilder& TemplateBuilder::Item(WORD classOrdinal, const std::u16string& text, WORD id, DWORD style, short x,
                                       short y, short cx, short cy) {
    ItemHead(id, style, x, y, cx, cy);
    Word(0xFFFF);
    Word(classOrdinal);
    ItemTail(text);
    return *this;
}

TemplateBuilder& TemplateBuilder::NamedItem(const std::u16string& className, const std::u16string& text, WORD id,
                                            DWORD style, short x, short y, short cx, short cy) {
    ItemHead(id, style, x, y, cx, cy);
    Text(className);
    ItemTail(text);
    return *this;
}

TemplateBuilder& TemplateBuilder::At(short x, short y) {
    bytes_[10] = uint8_t(x), bytes_[11] = uint8_t(uint16_t(x) >> 8);
    bytes_[12] = uint8_t(y), bytes_[13] = uint8_t(uint16_t(y) >> 8);
    return *this;
}

const std::vector<uint8_t>& TemplateBuilder::Bytes() { return bytes_; }
