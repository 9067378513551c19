// Theme icon names by file type, and the cache of their image list indexes.
#include "shell/file_icons.h"

#include <map>
#include <unordered_map>
#include <mutex>
#include <vector>

#include "device/files.h"
#include "device/kernel.h"
#include "device/shell.h"
#include "files/paths.h"
#include "gdi/system_image_list.h"
#include "kernel/device_root.h"
#include "kernel/idle_release.h"
#include "kernel/text.h"
#include "shell/desktop_entries.h"
#include "shell/document_types.h"
#include "shell/processes.h"
#include "shell/shell_files.h"
#include "shell/shortcut_format.h"
#include "shell/shortcut_reads.h"

namespace {

// A type: the key it is cached under and the theme names to try, best first.
struct IconType {
    std::string key;
    std::vector<std::string> names;
};

const IconType kFolder{"folder", {"folder", "inode-directory"}};
const IconType kProgram{"program", {"application-x-executable"}};
const IconType kBrokenShortcut{"shortcut", {"inode-symlink", "text-x-generic"}};

IconType TypeOfDocument(const std::u16string& extension) {
    std::string ext = ToUtf8(extension);
    if (const DocumentType* type = FindDocumentType(ext))
        return {"doc:" + std::string(type->icon), {type->icon, "text-x-generic"}};
    if (ext.empty()) return {"doc:none", {"text-x-generic"}};
    return {"doc:other", {"application-x-generic", "text-x-generic"}};
}

bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

IconType TypeOfFile(const std::u16string& path, DWORD attributes, bool hostExecutable) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return kFolder;
    std::u16string extension = LowerExtension(path);
    if (extension == u".exe" || (hostExecutable && extension != u".lnk")) return kProgram;
    return TypeOfDocument(extension);
}

// A shortcut looks like what it opens; a host program by its own icon.
IconType TypeOfShortcutTarget(const std::u16string& target) {
    if (target.size() >= 2 * MAX_PATH) return kBrokenShortcut;
    ShortcutCommand command = SplitShortcutTarget(target, Exists);
    std::u16string where = command.path;
    bool bare = where.find_first_of(u"\\/") == std::u16string::npos;
    if (bare && Exists(u"\\Windows\\" + where)) where = u"\\Windows\\" + where;
    DWORD attributes = GetFileAttributesW(where.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (LowerExtension(where) == u".lnk") return kBrokenShortcut;  // no chains: one look is enough
        std::string host;
        bool executable = ResolveDevicePath(where.c_str(), &host) && IsHostExecutable(host);
        return TypeOfFile(where, attributes, executable);
    }
    if (!bare) return kBrokenShortcut;
    std::string name = ToUtf8(where);
    std::string icon = DesktopIconOfProgram(name);
    if (!icon.empty()) return {"app:" + icon, {icon, "application-x-executable"}};
    std::string host;
    std::u16string device;
    return FindProgram(where, &host, &device) ? kProgram : kBrokenShortcut;
}

std::mutex g_lock;
// A type's icon is loaded once, on the thread that first asks; others that
// ask for it meanwhile wait for that one type only, not for every lookup.
struct TypeIcon {
    std::once_flag loaded;
    int index = -1;
};
std::map<std::string, TypeIcon>& Cache() {
    static std::map<std::string, TypeIcon> cache;
    return cache;
}
// A target's type costs several looks at the disk, and a menu holds many
// shortcuts to a few targets: the icon for one target text is kept for a
// second.
struct TargetAnswer {
    int index;
    DWORD askedAt;
};
std::unordered_map<std::u16string, TargetAnswer>& Targets() {
    static std::unordered_map<std::u16string, TargetAnswer> targets;
    return targets;
}
void ForgetIcons() {
    std::lock_guard<std::mutex> hold(g_lock);
    Cache().clear();
    Targets().clear();
}
// The target types are trusted for a second only: none outlives a scan.
bool ReleaseTargets() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (Targets().empty()) return false;
    std::unordered_map<std::u16string, TargetAnswer>().swap(Targets());
    return true;
}

// The image list index of a type's icon, loaded the first time.
int IndexOfType(const IconType& type) {
    std::unique_lock<std::mutex> hold(g_lock);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        RegisterDeviceResetHook(ForgetIcons);
        RegisterIdleRelease(ReleaseTargets);
    }
    TypeIcon& icon = Cache()[type.key];  // a map's entries stay where they are
    hold.unlock();
    std::call_once(icon.loaded, [&] {
        std::vector<const char*> names;
        for (auto& name : type.names) names.push_back(name.c_str());
        icon.index = SystemImageListIndex(names.data(), int(names.size()));
    });
    return icon.index;
}

int IndexOfTargetKept(const std::u16string& target) {
    constexpr DWORD kKeepMs = 1000;
    DWORD now = GetTickCount();
    {
        std::lock_guard<std::mutex> hold(g_lock);
        auto it = Targets().find(target);
        if (it != Targets().end() && now - it->second.askedAt < kKeepMs) return it->second.index;
    }
    int index = IndexOfType(TypeOfShortcutTarget(target));
    std::lock_guard<std::mutex> hold(g_lock);
    if (Targets().size() > 10000) Targets().clear();
    Targets()[target] = TargetAnswer{index, now};
    return index;
}

// The shortcut's text as just read for its target when the file is still
// that version, else read now.
int IndexOfShortcut(const std::u16string& path, const struct stat& status) {
    std::u16string target;
    if (!FindRecentShortcutText(path, status, &target) && !ReadShortcutText(path.c_str(), &target))
        return IndexOfType(kBrokenShortcut);
    return IndexOfTargetKept(target);
}

}  // namespace

int SmallIconIndex(const std::u16string& path, DWORD attributes, bool hostExecutable, const struct stat* status) {
    bool shortcut = !(attributes & FILE_ATTRIBUTE_DIRECTORY) && LowerExtension(path) == u".lnk";
    if (!shortcut) return IndexOfType(TypeOfFile(path, attributes, hostExecutable));
    return status ? IndexOfShortcut(path, *status) : IndexOfType(kBrokenShortcut);
}
