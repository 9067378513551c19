// Dialog templates in the binary layout of a dialog resource, built item by
// item, for tests that make dialogs or sheets without a compiled resource.
#pragma once

#include <string>
#include <vector>

#include "device.h"

class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, short cx, short cy, const std::u16string& title = u"",
                    const std::u16string& face = u"System", WORD points = 9);
    // A predefined class by ordinal (0x80 BUTTON, 0x81 EDIT, 0x82 STATIC).
    TemplateBuilder& Item(WORD classOrdinal, const std::u16string& text, WORD id, DWORD style, short x, short y,
                          short cx, short cy);
    TemplateBuilder& NamedItem(const std::u16string& className, const std::u16string& text, WORD id, DWORD style,
                               short x, short y, short cx, short cy);
    // The dialog's position in dialog units.
    TemplateBuilder& At(short x, short y);
    const std::vector<uint8_t>& Bytes();
    LPCDLGTEMPLATEW Get() { return reinterpret_cast<LPCDLGTEMPLATEW>(Bytes().data()); }

private:
    // An item's fixed part, up to its class.
    void ItemHead(WORD id, DWORD style, short x, short y, short cx, short cy);
    // Its title, no creation data, and the header's item count.
    void ItemTail(const std::u16string& text);
    void Word(WORD w);
    void Dword(DWORD d);
    void Text(const std::u16string& s);
    void Align();
    std::vector<uint8_t> bytes_;
    WORD count_ = 0;
};
