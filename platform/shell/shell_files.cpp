// Name parts of device paths, for the shell.
#include "shell/shell_files.h"

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Where the last name of `path` starts.
size_t LeafStart(std::u16string_view path) {
    size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1])) --start;
    return start;
}

}  // namespace

std::u16string LowerExtension(const std::u16string& name) {
    std::u16string_view leaf = std::u16string_view(name).substr(LeafStart(name));
    size_t dot = leaf.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0) return {};  // no dot, or only a leading one
    std::u16string ext(leaf.substr(dot));
    for (auto& c : ext) {
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    }
    return ext;
}

std::u16string FileNamePart(const std::u16string& path) { return path.substr(LeafStart(path)); }
