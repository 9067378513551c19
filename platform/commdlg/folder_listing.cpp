// The file dialog's view of the device's files. Names are compared the way
// the device compares them (lstrcmpiW); patterns are matched by folding
// letter case (ICU's simple folding), so "*.BMP" finds "photo.bmp".
#include "commdlg/folder_listing.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace {

char16_t Fold(char16_t c) {
    // Surrogate halves stay as they are; a letter of the BMP folds within it.
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    return folded <= 0xFFFF ? char16_t(folded) : c;
}

// '*' any run of characters, '?' any one character.
bool MatchWildcard(const char16_t* pattern, const char16_t* patternEnd, const std::u16string& name) {
    size_t n = 0;
    const char16_t* p = pattern;
    const char16_t* star = nullptr;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < patternEnd && (*p == u'?' || Fold(*p) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < patternEnd && *p == u'*') {
            star = p++;
            starName = n;
        } else if (star) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < patternEnd && *p == u'*') ++p;
    return p == patternEnd;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

DWORD AttributesOf(const std::u16string& path) { return GetFileAttributesW(path.c_str()); }

}  // namespace

std::vector<FilterPair> ParseFilter(LPCWSTR filter) {
    std::vector<FilterPair> pairs;
    if (!filter) return pairs;
    const WCHAR* p = filter;
    while (*p) {
        std::u16string text = p;
        p += text.size() + 1;
        if (!*p) break;  // a display text without its pattern
        std::u16string patterns = p;
        p += patterns.size() + 1;
        pairs.push_back({text, patterns});
    }
    return pairs;
}

bool MatchesPatterns(const std::u16string& name, const std::u16string& patterns) {
    bool any = false;
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(u';', start);
        if (end == std::u16string::npos) end = patterns.size();
        size_t first = start, last = end;
        while (first < last && IsBlank(patterns[first])) ++first;
        while (last > first && IsBlank(patterns[last - 1])) --last;
        if (last > first) {
            any = true;
            std::u16string one = patterns.substr(first, last - first);
            // "*.*" stands for every file, also one without an extension.
            if (one == u"*.*" || MatchWildcard(one.data(), one.data() + one.size(), name)) return true;
        }
        start = end + 1;
    }
    return !any;
}

bool HasWildcards(const std::u16string& text) { return text.find_first_of(u"*?") != std::u16string::npos; }

std::u16string JoinPath(const std::u16string& folder, const std::u16string& name) {
    if (folder.empty() || folder.back() == u'\\') return folder + name;
    return folder + u'\\' + name;
}

std::u16string ParentFolder(const std::u16string& folder) {
    size_t cut = folder.rfind(u'\\');
    if (cut == std::u16string::npos || cut == 0) return u"\\";
    return folder.substr(0, cut);
}

std::u16string FileNameOf(const std::u16string& path) {
    size_t cut = path.rfind(u'\\');
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

std::u16string ResolvePath(const std::u16string& folder, const std::u16string& text) {
    std::u16string whole = text;
    std::replace(whole.begin(), whole.end(), u'/', u'\\');
    if (whole.empty() || whole[0] != u'\\') whole = JoinPath(folder, whole);
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= whole.size()) {
        size_t end = whole.find(u'\\', start);
        if (end == std::u16string::npos) end = whole.size();
        std::u16string part = whole.substr(start, end - start);
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (parts.empty()) return u"\\";
    std::u16string path;
    for (const auto& part : parts) path += u'\\' + part;
    return path;
}

std::u16string StoredSpelling(const std::u16string& path) {
    std::u16string spelled = u"\\";
    size_t start = 1;
    while (start < path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string::npos) end = path.size();
        std::u16string part = path.substr(start, end - start);
        WIN32_FIND_DATAW data;
        HANDLE find = HasWildcards(part) ? INVALID_HANDLE_VALUE : FindFirstFileW(JoinPath(spelled, part).c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            if (lstrcmpiW(data.cFileName, part.c_str()) == 0) part = data.cFileName;
            FindClose(find);
        }
        spelled = JoinPath(spelled, part);
        start = end + 1;
    }
    return spelled;
}

bool IsFolder(const std::u16string& path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::u16string& path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<FolderEntry> ListFolder(const std::u16string& folder, const std::u16string& patterns, bool foldersOnly) {
    std::vector<FolderEntry> folders, files;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(JoinPath(folder, u"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::u16string name = data.cFileName;
            if (name.empty() || name == u"." || name == u".." || (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                folders.push_back({name, true, false});
            } else if (!foldersOnly && MatchesPatterns(name, patterns)) {
                files.push_back({name, false, false});
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    auto byName = [](const FolderEntry& a, const FolderEntry& b) {
        int order = lstrcmpiW(a.name.c_str(), b.name.c_str());
        return order != 0 ? order < 0 : lstrcmpW(a.name.c_str(), b.name.c_str()) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);

    std::vector<FolderEntry> entries;
    if (folder != u"\\") entries.push_back({u"..", true, true});
    entries.insert(entries.end(), folders.begin(), folders.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return entries;
}
