// The reversible mapping between host names and device names.
#include "files/host_names.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <vector>

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not valid
// (overlong forms, surrogates and values above U+10FFFF are not valid).
size_t ValidSequence(std::string_view text, size_t i, char32_t* value) {
    auto byte = [&](size_t k) { return (unsigned char)text[k]; };
    unsigned char b = byte(i);
    if (b < 0x80) {
        *value = b;
        return 1;
    }
    size_t n;
    char32_t v;
    if ((b & 0xE0) == 0xC0) n = 2, v = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) n = 3, v = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) n = 4, v = b & 0x07;
    else return 0;
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (byte(i + k) & 0x3F);
    }
    static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *value = v;
    return n;
}

void AppendCodePoint(std::u16string& out, char32_t v) {
    if (v < 0x10000) {
        out.push_back(char16_t(v));
    } else {
        v -= 0x10000;
        out.push_back(char16_t(0xD800 + (v >> 10)));
        out.push_back(char16_t(0xDC00 + (v & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t v) {
    if (v < 0x80) {
        out.push_back(char(v));
    } else if (v < 0x800) {
        out.push_back(char(0xC0 | (v >> 6)));
        out.push_back(char(0x80 | (v & 0x3F)));
    } else if (v < 0x10000) {
        out.push_back(char(0xE0 | (v >> 12)));
        out.push_back(char(0x80 | ((v >> 6) & 0x3F)));
        out.push_back(char(0x80 | (v & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (v >> 18)));
        out.push_back(char(0x80 | ((v >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((v >> 6) & 0x3F)));
        out.push_back(char(0x80 | (v & 0x3F)));
    }
}

// Plain ASCII that means the same on both sides (no "\\", no terminator):
// most names are all of it, and go across as they are.
bool IsPlain(char c) { return (unsigned char)c < 0x80 && c != '\\' && c != 0; }
bool IsPlain(char16_t c) { return c < 0x80 && c != u'\\' && c != 0; }

template <typename Char>
size_t PlainRun(const Char* text, size_t size) {
    size_t n = 0;
    while (n < size && IsPlain(text[n])) ++n;
    return n;
}

}  // namespace

std::u16string DeviceNameFromHost(std::string_view hostName) {
    size_t plain = PlainRun(hostName.data(), hostName.size());
    std::u16string out(plain, u'\0');
    char16_t* to = out.data();
    for (size_t k = 0; k < plain; ++k) to[k] = char16_t((unsigned char)hostName[k]);
    if (plain == hostName.size()) return out;
    out.reserve(hostName.size());
    for (size_t i = plain; i < hostName.size();) {
        char32_t v;
        size_t n = ValidSequence(hostName, i, &v);
        if (n == 0) {
            out.push_back(char16_t(0xDC00 + (unsigned char)hostName[i]));
            ++i;
            continue;
        }
        if (v == '\\') v = 0xDC5C;
        AppendCodePoint(out, v);
        i += n;
    }
    return out;
}

bool AppendHostName(std::u16string_view name, std::string* out) {
    size_t plain = PlainRun(name.data(), name.size());
    size_t at = out->size();
    out->resize(at + plain);
    char* to = out->data() + at;
    for (size_t k = 0; k < plain; ++k) to[k] = char(name[k]);
    for (size_t i = plain; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c < 0x80 && c != 0) {
            out->push_back(char(c));
        } else if (c == 0) {
            return false;
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
            AppendUtf8(*out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (name[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            if (c == 0xDC5C) out->push_back('\\');
            else if (c >= 0xDC80 && c <= 0xDCFF) out->push_back(char(c - 0xDC00));
            else return false;
        } else {
            AppendUtf8(*out, c);
        }
    }
    return true;
}

bool HostNameFromDevice(std::u16string_view name, std::string* hostName) {
    std::string out;
    out.reserve(name.size());
    if (!AppendHostName(name, &out)) return false;
    *hostName = std::move(out);
    return true;
}

std::u16string FoldDeviceName(std::u16string_view name) {
    if (name.empty()) return {};
    std::vector<UChar> buffer(name.size() * 3 + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = u_strFoldCase(buffer.data(), int32_t(buffer.size()), reinterpret_cast<const UChar*>(name.data()),
                              int32_t(name.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return std::u16string(name);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), size_t(n));
}

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
    if (pattern == u"*.*" || pattern == u"*") return true;
    // Iterative glob with one backtrack point for the last '*'.
    size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // "name.*" also matches "name" without an extension, as on the device.
    if (p + 2 == pattern.size() && pattern[p] == u'.' && pattern[p + 1] == u'*') return true;
    return p == pattern.size();
}
