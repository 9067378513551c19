// wsprintfW: the device's printf-style formatting of one text.
//
// A field is %[-][#][0][width][.precision][size]type. Sizes follow the
// device, whose LONG is 32 bits whatever the host's long: none or l or I32
// for 32 bits, h for 16, I64 for 64, I for a pointer's size. A '%' followed
// by anything else copies that character, so "%%" gives "%".
#include <stdarg.h>
#include <stdint.h>

#include <string>

#include "device/kernel.h"
#include "kernel/entry_guard.h"
#include "kernel/text.h"

namespace {

constexpr int kMaxText = 1024;  // the device's limit, terminator included

enum class Size { Default, Short, Long, Int32, Int64, Pointer };

struct Field {
    bool left = false;       // '-': pad on the right
    bool alternate = false;  // '#': 0x before hexadecimal
    bool zeroPad = false;    // '0': pad numbers with zeros
    int width = 0;
    int precision = -1;  // digits for numbers, characters for strings
    Size size = Size::Default;
    bool wide = true;  // for c and s: l or none means WCHAR, h or upper case means 8-bit
    WCHAR type = 0;
};

int ReadNumber(const WCHAR*& p) {
    int n = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p)
        if (n < kMaxText) n = n * 10 + (*p - u'0');  // no field is wider than the text
    return n;
}

bool StartsWith(const WCHAR* p, const char16_t* prefix) {
    for (; *prefix; ++p, ++prefix)
        if (*p != *prefix) return false;
    return true;
}

// Reads the field after the '%'; p is left on its type character.
Field ReadField(const WCHAR*& p) {
    Field f;
    for (;; ++p) {
        if (*p == u'-') f.left = true;
        else if (*p == u'#') f.alternate = true;
        else if (*p == u'0') f.zeroPad = true;
        else break;
    }
    f.width = ReadNumber(p);
    if (*p == u'.') {
        ++p;
        f.precision = ReadNumber(p);
    }
    if (*p == u'h') {
        f.size = Size::Short, f.wide = false, ++p;
    } else if (*p == u'l') {
        f.size = Size::Long, ++p;
    } else if (StartsWith(p, u"I64")) {
        f.size = Size::Int64, p += 3;
    } else if (StartsWith(p, u"I32")) {
        f.size = Size::Int32, p += 3;
    } else if (*p == u'I') {
        f.size = Size::Pointer, ++p;
    }
    f.type = *p;
    if (f.type == u'S' || f.type == u'C') f.wide = f.size == Size::Long;
    return f;
}

void Pad(std::u16string& out, int count, char16_t c) {
    for (; count > 0; --count) out += c;
}

void AppendPadded(std::u16string& out, const Field& f, std::u16string_view text) {
    int pad = f.width - int(text.size());
    if (!f.left) Pad(out, pad, u' ');
    out += text;
    if (f.left) Pad(out, pad, u' ');
}

// Reads an integer argument of the field's size; signed ones sign-extended.
uint64_t ReadInteger(va_list& args, const Field& f, bool isSigned) {
    switch (f.size) {
    case Size::Int64:
        return va_arg(args, uint64_t);
    case Size::Pointer:
        return va_arg(args, uintptr_t);
    case Size::Short: {
        unsigned v = va_arg(args, unsigned);
        return isSigned ? uint64_t(int64_t(int16_t(v))) : uint16_t(v);
    }
    default: {  // 32 bits: int, the device's LONG and ULONG, I32
        unsigned v = va_arg(args, unsigned);
        return isSigned ? uint64_t(int64_t(int32_t(v))) : v;
    }
    }
}

void AppendInteger(std::u16string& out, const Field& f, uint64_t value, bool negative, int base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string digits;
    for (; value; value /= base) digits.insert(digits.begin(), char16_t(set[value % base]));
    if (digits.size() < size_t(f.precision < 0 ? 1 : f.precision))
        digits.insert(0, size_t(f.precision < 0 ? 1 : f.precision) - digits.size(), u'0');
    std::u16string prefix = negative ? u"-" : u"";
    if (f.alternate && base == 16 && !digits.empty() && digits != u"0") prefix += upper ? u"0X" : u"0x";
    int pad = f.width - int(prefix.size() + digits.size());
    if (f.zeroPad && !f.left && f.precision < 0) {
        out += prefix;
        Pad(out, pad, u'0');
        out += digits;
        return;
    }
    AppendPadded(out, f, prefix + digits);
}

void AppendString(std::u16string& out, const Field& f, va_list& args) {
    std::u16string text;
    if (f.wide) {
        const WCHAR* s = va_arg(args, const WCHAR*);
        text = s ? s : u"(null)";
    } else {
        const char* s = va_arg(args, const char*);
        text = FromUtf8(s ? s : "(null)");
    }
    if (f.precision >= 0 && text.size() > size_t(f.precision)) text.resize(size_t(f.precision));
    AppendPadded(out, f, text);
}

void AppendCharacter(std::u16string& out, const Field& f, va_list& args) {
    int c = va_arg(args, int);
    char narrow[2] = {char(c), 0};
    AppendPadded(out, f, f.wide ? std::u16string(1, char16_t(c)) : FromUtf8(narrow));
}

// Formats one field whose type p stands on; false for a type that is none.
bool AppendField(std::u16string& out, const Field& f, va_list& args) {
    switch (f.type) {
    case u's':
    case u'S':
        AppendString(out, f, args);
        return true;
    case u'c':
    case u'C':
        AppendCharacter(out, f, args);
        return true;
    case u'd':
    case u'i': {
        int64_t v = int64_t(ReadInteger(args, f, true));
        AppendInteger(out, f, v < 0 ? 0 - uint64_t(v) : uint64_t(v), v < 0, 10, false);
        return true;
    }
    case u'u':
        AppendInteger(out, f, ReadInteger(args, f, false), false, 10, false);
        return true;
    case u'x':
    case u'X':
        AppendInteger(out, f, ReadInteger(args, f, false), false, 16, f.type == u'X');
        return true;
    case u'p': {
        // A pointer: upper-case hexadecimal, all its digits.
        Field pointer = f;
        pointer.precision = int(2 * sizeof(void*));
        AppendInteger(out, pointer, uintptr_t(va_arg(args, void*)), false, 16, true);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

extern "C" {

int wvsprintfW(LPWSTR dest, LPCWSTR format, va_list args) {
    const int written = GuardEntry(-1, [&]() -> int {
        std::u16string out;
        va_list ap;
        va_copy(ap, args);
        for (const WCHAR* p = format; p && *p && out.size() < size_t(kMaxText); ++p) {
            if (*p != u'%') {
                out += *p;
                continue;
            }
            ++p;
            Field f = ReadField(p);
            if (!f.type) break;  // a '%' that ends the format
            if (!AppendField(out, f, ap)) out += f.type;
        }
        va_end(ap);
        if (out.size() > size_t(kMaxText - 1)) out.resize(kMaxText - 1);
        return dest ? CopyToBuffer(out, dest, kMaxText) : 0;
    });
    if (written >= 0) return written;
    // Out of memory: an empty text rather than what the buffer held before.
    if (dest) *dest = 0;
    return 0;
}

int wsprintfW(LPWSTR dest, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintfW(dest, format, args);
    va_end(args);
    return n;
}

}  // extern "C"
