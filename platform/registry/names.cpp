// Case folding of registry names on ICU, so that "Menu Folder", "MENU FOLDER"
// and the like (also outside ASCII: "Ä" and "ä") name one value.
#include "registry/names.h"

#include <string.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

std::u16string FoldName(const std::u16string& name) {
    // Most names are ASCII: fold those without ICU.
    bool ascii = true;
    for (char16_t c : name) ascii = ascii && c < 0x80;
    if (ascii) {
        std::u16string folded(name);
        for (char16_t& c : folded)
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        return folded;
    }
    std::u16string folded(name.size() + 8, u'\0');
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = u_strFoldCase(folded.data(), int32_t(folded.size()), name.data(), int32_t(name.size()),
                                   U_FOLD_CASE_DEFAULT, &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        folded.assign(size_t(length), u'\0');
        error = U_ZERO_ERROR;
        length = u_strFoldCase(folded.data(), length, name.data(), int32_t(name.size()), U_FOLD_CASE_DEFAULT,
                               &error);
    }
    if (U_FAILURE(error)) return name;
    folded.resize(size_t(length));
    return folded;
}

std::u16string FoldName(const WCHAR* name) { return FoldName(std::u16string(name ? name : u"")); }

std::vector<std::u16string> SplitKeyPath(const WCHAR* path) {
    std::vector<std::u16string> names;
    if (!path) return names;
    std::u16string current;
    for (const WCHAR* p = path;; ++p) {
        if (*p == u'\\' || *p == 0) {
            if (!current.empty()) names.push_back(current);
            current.clear();
            if (*p == 0) break;
        } else {
            current += *p;
        }
    }
    return names;
}

LONG CopyNameOut(const void* text16, int bytes, WCHAR* name, DWORD* size) {
    DWORD length = DWORD(bytes / 2);
    if (!name || *size < length + 1) {
        *size = length + 1;
        return ERROR_MORE_DATA;
    }
    if (length) memcpy(name, text16, length * 2);
    name[length] = 0;
    *size = length;
    return ERROR_SUCCESS;
}
