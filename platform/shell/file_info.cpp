// SHGetFileInfo: the display name, type name, shell attributes and small
// icon of a device file. Display names are shown as the device shows them:
// a shortcut's ".lnk" and a program's ".exe" never, and the extension of any
// other file whose type HKEY_CLASSES_ROOT knows is hidden too; a folder keeps
// its whole name.
#include "device/files.h"
#include "device/kernel.h"
#include "device/shell.h"
#include "files/attributes.h"
#include "files/host_names.h"
#include "files/paths.h"
#include "gdi/system_image_list.h"
#include "kernel/entry_guard.h"
#include "kernel/text.h"
#include "shell/classes.h"
#include "shell/file_icons.h"
#include "shell/shell_files.h"

namespace {

std::u16string DisplayName(const std::u16string& leaf, DWORD attributes) {
    if (leaf.empty()) return u"My Device";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return leaf;
    std::u16string extension = LowerExtension(leaf);
    bool hide = extension == u".lnk" || extension == u".exe" || IsKnownExtension(extension);
    if (!hide || extension.size() >= leaf.size()) return leaf;
    return leaf.substr(0, leaf.size() - extension.size());
}

std::u16string TypeName(const std::u16string& leaf, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return u"Folder";
    std::u16string extension = LowerExtension(leaf);
    if (extension == u".lnk") return u"Shortcut";
    if (extension == u".exe") return u"Application";
    std::u16string progId, name;
    if (ProgIdOfExtension(extension, &progId) && ReadClassString(progId, nullptr, &name) && !name.empty())
        return name;
    if (extension.empty()) return u"File";
    std::u16string upper = extension.substr(1);
    for (auto& c : upper) {
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    }
    return upper + u" File";
}

DWORD ShellAttributes(const std::u16string& leaf, DWORD attributes) {
    DWORD flags = SFGAO_FILESYSTEM;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) flags |= SFGAO_FOLDER;
    else if (LowerExtension(leaf) == u".lnk") flags |= SFGAO_LINK;
    if (attributes & FILE_ATTRIBUTE_READONLY) flags |= SFGAO_READONLY;
    if (attributes & FILE_ATTRIBUTE_HIDDEN) flags |= SFGAO_HIDDEN;
    return flags;
}

}  // namespace

extern "C" DWORD_PTR SHGetFileInfo(LPCWSTR path, DWORD fileAttributes, SHFILEINFO* info, UINT infoSize, UINT flags) {
    return GuardEntry(DWORD_PTR(0), [&]() -> DWORD_PTR {
        bool wantsInfo = flags & ~UINT(SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
        if (!path || (wantsInfo && (!info || infoSize < sizeof(SHFILEINFO)))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        bool fromAttributes = flags & SHGFI_USEFILEATTRIBUTES;
        std::u16string leaf;
        DWORD attributes = fileAttributes;
        std::u16string devicePath(path);
        bool executable = false;
        struct stat status {};
        if (fromAttributes) {
            leaf = FileNamePart(devicePath);
        } else {
            DeviceLocation location;
            if (LocateDevicePathRecent(path, &location) != 0 || !location.exists) return 0;
            status = location.status;
            attributes = AttributesFromStat(location.status, location.leaf);
            executable = S_ISREG(location.status.st_mode) && (location.status.st_mode & 0111);
            leaf = DeviceNameFromHost(location.leaf);  // as the host spells it
        }
        if (info) {
            info->hIcon = nullptr;
            if (flags & SHGFI_DISPLAYNAME) CopyToBuffer(DisplayName(leaf, attributes), info->szDisplayName, MAX_PATH);
            if (flags & SHGFI_TYPENAME) CopyToBuffer(TypeName(leaf, attributes), info->szTypeName, 80);
            if (flags & SHGFI_ATTRIBUTES) info->dwAttributes = ShellAttributes(leaf, attributes);
        }
        if (flags & SHGFI_SYSICONINDEX) {
            int index = SmallIconIndex(devicePath, attributes, executable, fromAttributes ? nullptr : &status);
            if (info) info->iIcon = index;
            return reinterpret_cast<DWORD_PTR>(SystemImageList());
        }
        return 1;
    });
}
