// Text operations of the edit box: moving by characters over UTF-16 (a
// surrogate pair or a CR LF is one), the shown form of a password, case folding.
#include <unicode/uchar.h>

#include "controls/edit.h"

namespace {
bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Between the halves of a surrogate pair, or of a CR LF line break.
bool InsidePair(const std::u16string& text, size_t pos) {
    if (pos == 0 || pos >= text.size()) return false;
    return (IsHigh(text[pos - 1]) && IsLow(text[pos])) || (text[pos - 1] == u'\r' && text[pos] == u'\n');
}
}  // namespace

size_t PreviousBoundary(const std::u16string& text, size_t pos) {
    if (pos > text.size()) pos = text.size();
    if (pos == 0) return 0;
    --pos;
    if (InsidePair(text, pos)) --pos;
    return pos;
}

size_t NextBoundary(const std::u16string& text, size_t pos) {
    if (pos >= text.size()) return text.size();
    ++pos;
    if (InsidePair(text, pos)) ++pos;
    return pos;
}

size_t SnapToBoundary(const std::u16string& text, size_t pos) {
    if (pos > text.size()) return text.size();
    return InsidePair(text, pos) ? pos - 1 : pos;
}

size_t ShownIndex(DWORD style, const std::u16string& text, size_t pos) {
    if (pos > text.size()) pos = text.size();
    if (!(style & ES_PASSWORD)) return pos;
    size_t characters = 0;
    for (size_t i = 0; i < pos; i = NextBoundary(text, i)) ++characters;
    return characters;
}

std::u16string ShownText(DWORD style, const std::u16string& text) {
    if (!(style & ES_PASSWORD)) return text;
    return std::u16string(ShownIndex(style, text, text.size()), u'*');
}

std::u16string Normalised(DWORD style, std::u16string text) {
    if (style & ES_MULTILINE) {
        // Line breaks are CR LF, whatever came in.
        std::u16string lines;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                lines += u"\r\n";
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            } else {
                lines += text[i];
            }
        }
        text = std::move(lines);
    } else {
        // One line: the text ends at the first line break.
        const size_t lineEnd = text.find_first_of(u"\r\n");
        if (lineEnd != std::u16string::npos) text.resize(lineEnd);
    }
    if (!(style & (ES_UPPERCASE | ES_LOWERCASE))) return text;
    // Simple case mapping, character by character, so that positions stay put.
    for (char16_t& c : text) {
        if (IsHigh(c) || IsLow(c)) continue;
        const UChar32 mapped = (style & ES_UPPERCASE) ? u_toupper(c) : u_tolower(c);
        if (mapped <= 0xFFFF) c = char16_t(mapped);
    }
    return text;
}

size_t FittingUnits(const std::u16string& text, size_t units) {
    if (units >= text.size()) return text.size();
    return SnapToBoundary(text, units);
}
