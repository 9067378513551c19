// Reading and writing the device's "N#target" shortcut text.
#include "shell/shortcut_format.h"

#include <algorithm>

#include "kernel/text.h"

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

std::u16string DecodeText(const std::string& content) {
    if (content.size() >= 2 && (unsigned char)content[0] == 0xFF && (unsigned char)content[1] == 0xFE) {
        std::u16string out;
        for (size_t i = 2; i + 1 < content.size(); i += 2)
            out.push_back(char16_t((unsigned char)content[i] | ((unsigned char)content[i + 1] << 8)));
        return out;
    }
    std::string_view text = content;
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    // Most shortcuts are plain ASCII: each byte is its character.
    if (IsAscii(text)) return std::u16string(text.begin(), text.end());
    // Valid UTF-8 is what comes back unchanged from its decoding.
    std::u16string decoded = FromUtf8(text);
    if (ToUtf8(decoded) == text) return decoded;
    std::u16string out;
    for (unsigned char c : text) out.push_back(char16_t(c));
    return out;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

bool ParseShortcut(const std::string& content, std::u16string* target) {
    std::u16string text = DecodeText(content);
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    if (i == digits || i >= text.size() || text[i] != u'#') return false;
    size_t start = i + 1;
    size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    if (end == start) return false;
    target->assign(text, start, end - start);
    return true;
}

std::string FormatShortcut(const std::u16string& target) {
    return std::to_string(target.size()) + "#" + ToUtf8(target);
}

ShortcutCommand SplitShortcutTarget(const std::u16string& target, bool (*exists)(const std::u16string&)) {
    ShortcutCommand command;
    size_t start = 0;
    while (start < target.size() && IsBlank(target[start])) ++start;
    if (start < target.size() && target[start] == u'"') {
        size_t close = target.find(u'"', start + 1);
        command.path = target.substr(start + 1, close == std::u16string::npos ? std::u16string::npos : close - start - 1);
        if (close != std::u16string::npos) command.arguments = target.substr(close + 1);
    } else if (exists && exists(target.substr(start))) {
        command.path = target.substr(start);  // a path with blanks, written without quotes
    } else {
        size_t blank = target.find_first_of(u" \t", start);
        command.path = target.substr(start, blank == std::u16string::npos ? std::u16string::npos : blank - start);
        if (blank != std::u16string::npos) command.arguments = target.substr(blank + 1);
    }
    size_t first = 0;
    while (first < command.arguments.size() && IsBlank(command.arguments[first])) ++first;
    command.arguments.erase(0, first);
    return command;
}
