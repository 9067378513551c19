// Reading dialog templates. Strings are NUL-ended UTF-16; each item starts on
// a DWORD boundary counted from the template's start; a count or a string that
// would run past the end refuses the whole template.
#include "dialogs/dialog_template.h"

#include "kernel/byte_reader.h"

namespace {

constexpr WORD kOrdinalMark = 0xFFFF;

struct Cursor {
    ByteReader reader;
    size_t at = 0;

    bool Word(WORD* value) {
        if (!reader.Has(at, 2)) return false;
        *value = reader.U16(at);
        at += 2;
        return true;
    }
    bool Dword(DWORD* value) {
        if (!reader.Has(at, 4)) return false;
        *value = reader.U32(at);
        at += 4;
        return true;
    }
    bool Short(short* value) {
        WORD w;
        if (!Word(&w)) return false;
        *value = short(w);
        return true;
    }
    bool String(std::u16string* text) {
        text->clear();
        for (;;) {
            WORD c;
            if (!Word(&c)) return false;
            if (c == 0) return true;
            text->push_back(char16_t(c));
        }
    }
    // 0x0000: none; 0xFFFF: an ordinal; else a string.
    bool Name(TemplateName* name) {
        *name = TemplateName{};
        if (!reader.Has(at, 2)) return false;
        if (reader.U16(at) == kOrdinalMark) {
            at += 2;
            name->isOrdinal = true;
            return Word(&name->ordinal);
        }
        return String(&name->text);
    }
    bool AlignToDword() {
        size_t aligned = (at + 3) & ~size_t(3);
        if (aligned > reader.size) return false;
        at = aligned;
        return true;
    }
};

short ClampExtent(short units) { return units < 0 ? short(0) : (units > kMaxTemplateExtent ? kMaxTemplateExtent : units); }

// The fixed part of an item, the least bytes each one takes.
constexpr size_t kSmallestItem = 18;

bool ParseItem(Cursor& c, bool extended, TemplateItem* item) {
    if (!c.AlignToDword()) return false;
    if (extended) {
        short x, y, cx, cy;
        if (!c.Dword(&item->helpId) || !c.Dword(&item->exStyle) || !c.Dword(&item->style) || !c.Short(&x) ||
            !c.Short(&y) || !c.Short(&cx) || !c.Short(&cy) || !c.Dword(&item->id))
            return false;
        item->x = x, item->y = y, item->cx = cx, item->cy = cy;
    } else {
        WORD id;
        if (!c.Dword(&item->style) || !c.Dword(&item->exStyle) || !c.Short(&item->x) || !c.Short(&item->y) ||
            !c.Short(&item->cx) || !c.Short(&item->cy) || !c.Word(&id))
            return false;
        item->id = id;
    }
    item->cx = ClampExtent(item->cx);
    item->cy = ClampExtent(item->cy);
    if (!c.Name(&item->className) || !c.Name(&item->title)) return false;
    if (item->className.isOrdinal) {
        const WCHAR* name = PredefinedClassName(item->className.ordinal);
        if (!name) return false;
        item->className = TemplateName{false, 0, name};
    }
    if (item->className.text.empty()) return false;
    // The size of the creation data that follows its size WORD.
    WORD extra;
    const size_t start = c.at;
    if (!c.Word(&extra)) return false;
    if (extra) {
        if (!c.reader.Has(c.at, extra)) return false;
        item->creationData.assign(c.reader.bytes + start, c.reader.bytes + c.at + extra);
        c.at += extra;
    }
    return true;
}

}  // namespace

const WCHAR* PredefinedClassName(WORD ordinal) {
    switch (ordinal) {
    case 0x0080: return u"BUTTON";
    case 0x0081: return u"EDIT";
    case 0x0082: return u"STATIC";
    case 0x0083: return u"LISTBOX";
    case 0x0084: return u"SCROLLBAR";
    case 0x0085: return u"COMBOBOX";
    default: return nullptr;
    }
}

bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* out) {
    *out = DialogTemplate{};
    if (!bytes) return false;
    Cursor c{{bytes, size}};
    WORD count = 0;
    if (c.reader.Has(0, 4) && c.reader.U16(0) == 1 && c.reader.U16(2) == kOrdinalMark) {
        out->extended = true;
        DWORD helpId;
        c.at = 4;  // after the version and the signature
        if (!c.Dword(&helpId) || !c.Dword(&out->exStyle) || !c.Dword(&out->style)) return false;
    } else if (!c.Dword(&out->style) || !c.Dword(&out->exStyle)) {
        return false;
    }
    if (!c.Word(&count) || !c.Short(&out->x) || !c.Short(&out->y) || !c.Short(&out->cx) || !c.Short(&out->cy))
        return false;
    out->cx = ClampExtent(out->cx);
    out->cy = ClampExtent(out->cy);
    if (!c.Name(&out->menu) || !c.Name(&out->className) || !c.String(&out->title)) return false;
    if (out->style & DS_SETFONT) {
        if (!c.Word(&out->pointSize)) return false;
        if (out->pointSize > kMaxTemplatePoints) out->pointSize = kMaxTemplatePoints;
        if (out->extended) {
            WORD italicAndCharset;
            if (!c.Word(&out->weight) || !c.Word(&italicAndCharset)) return false;
            out->italic = (italicAndCharset & 0xFF) != 0;
        }
        if (!c.String(&out->face)) return false;
    }
    // A count the bytes cannot hold is refused before anything is made for it.
    if (size_t(count) * kSmallestItem > size - c.at) return false;
    out->items.resize(count);
    for (TemplateItem& item : out->items)
        if (!ParseItem(c, out->extended, &item)) return false;
    out->length = c.at;
    return true;
}
