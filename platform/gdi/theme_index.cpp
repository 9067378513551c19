// Reading an icon theme's index.theme (see theme_index.h): one pass over the
// lines, keeping per section only the three keys a lookup needs.
#include "gdi/theme_index.h"

#include <limits.h>

#include <algorithm>
#include <unordered_map>

namespace {

std::string_view Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The number at the start of the text, as atoi reads it (an optional sign,
// then digits), without making a string of it; very long numbers saturate.
int Number(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1L << 31);
    return int(std::clamp(negative ? -value : value, long(INT_MIN), long(INT_MAX)));
}

// What a folder's section says; a key given twice counts as last given.
struct FolderKeys {
    int size = 0;
    int scale = 1;
    bool scalable = false;
};

}  // namespace

std::vector<ThemeFolder> ThemeIndexFolders(std::string_view index, int wanted) {
    std::unordered_map<std::string_view, FolderKeys> sections;  // those with at least one key
    std::string_view directories, section;
    FolderKeys* current = nullptr;  // the section's keys, once it has one
    while (!index.empty()) {
        size_t end = index.find('\n');
        std::string_view line = Trim(index.substr(0, end));
        index.remove_prefix(end == std::string_view::npos ? index.size() : end + 1);
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            current = nullptr;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (!current) current = &sections[section];  // stays put: the map's elements do not move
        FolderKeys& keys = *current;
        if (section == "Icon Theme" && key == "Directories") directories = value;
        if (key == "Size") keys.size = Number(value);
        else if (key == "Scale") keys.scale = Number(value);
        else if (key == "Type") keys.scalable = value == "Scalable";
    }
    std::vector<ThemeFolder> found;
    while (!directories.empty()) {
        size_t comma = directories.find(',');
        std::string_view name = Trim(directories.substr(0, comma));
        directories.remove_prefix(comma == std::string_view::npos ? directories.size() : comma + 1);
        auto it = sections.find(name);
        if (name.empty() || it == sections.end()) continue;
        const FolderKeys& keys = it->second;
        if (keys.scalable || keys.scale != 1 || keys.size < wanted) continue;
        found.push_back(ThemeFolder{std::string(name), keys.size});
    }
    std::stable_sort(found.begin(), found.end(), [](const ThemeFolder& a, const ThemeFolder& b) { return a.size < b.size; });
    return found;
}
