// Text in a block of local memory (see text_block.h).
#include "gwe/text_block.h"

HLOCAL BlockOfText(const std::u16string& text) {
    HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
    if (!block) return nullptr;
    WCHAR* units = static_cast<WCHAR*>(block);
    text.copy(units, text.size());
    units[text.size()] = 0;
    return block;
}

std::u16string TextOfBlock(HLOCAL block) {
    const WCHAR* units = static_cast<const WCHAR*>(block);
    size_t count = LocalSize(block) / sizeof(WCHAR), length = 0;
    while (length < count && units[length]) ++length;
    return std::u16string(units, length);
}
