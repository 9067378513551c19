// Writing whole small device files, and name parts, for the shell.
#include "shell/shell_files.h"

#include "device/files.h"
#include "device/kernel.h"

bool WriteDeviceFile(const WCHAR* path, const std::string& content) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr);
    CloseHandle(file);
    if (ok) SetLastError(0);
    return ok;
}

std::u16string LowerExtension(const std::u16string& name) {
    std::u16string_view leaf = name;
    size_t cut = leaf.find_last_of(u"\\/");
    if (cut != std::u16string_view::npos) leaf.remove_prefix(cut + 1);
    size_t dot = leaf.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0) return {};
    std::u16string ext(leaf.substr(dot));
    for (auto& c : ext) {
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    }
    return ext;
}

std::u16string FileNamePart(const std::u16string& path) {
    size_t cut = path.find_last_of(u"\\/");
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}
