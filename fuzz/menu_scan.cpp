// The launcher's menu scan over a folder tree that a user or a program may
// have made: folders, shortcuts to folders in many spellings (which the scan
// follows), shortcuts with damaged text, symbolic links that lead up, out or
// round, and names no device would give. The input is a list of steps that
// build the tree; the scan must end, and its listing must hold together.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device.h"
#include "fuzz_device.h"
#include "kernel/text.h"
#include "menutree.h"

namespace {

// Kept small so that a run tests many trees rather than one big one. Folder
// shortcuts may take half the steps: enough for chains of levels that each
// hold two shortcuts to the next, which the scan's budget must cut.
constexpr int kMaxSteps = 48;
constexpr int kMaxFolderShortcuts = 24;

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
    bool Done() const { return at >= size; }
};

struct Tree {
    std::string hostRoot;              // fs/<top>
    std::string deviceRoot;            // \<top>
    std::vector<std::string> folders;  // relative to hostRoot; "" is the top
    size_t current = 0;
    int folderShortcuts = 0;
};

// A name of 1 to 12 bytes: anything but '/' and NUL, so dots, blanks,
// backslashes, bytes that are no UTF-8 and names that differ only in case.
std::string NameFrom(Input& in) {
    const size_t length = 1 + in.Next() % 12;
    std::string name;
    for (size_t i = 0; i < length; ++i) {
        char c = char(in.Next());
        if (c == '/' || c == 0) c = 'a' + char(i % 26);
        name += c;
    }
    if (name == "." || name == "..") name += "x";
    return name;
}

std::string HostPath(const Tree& t, const std::string& relative) {
    return relative.empty() ? t.hostRoot : t.hostRoot + "/" + relative;
}

std::string DeviceSpelling(const Tree& t, const std::string& relative, uint8_t how) {
    std::string path = t.deviceRoot;
    if (!relative.empty()) path += '\\';
    for (char c : relative) path += c == '/' ? '\\' : c;
    switch (how % 6) {
    case 0: return path;
    case 1: return path + "\\.";
    case 2: return path + "\\.\\.";
    case 3: return path + "\\..\\" + std::filesystem::path(HostPath(t, relative)).filename().string();
    case 4: {
        for (char& c : path) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        return path;
    }
    default: return "\\\\" + path.substr(1) + "\\\\";
    }
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

void Step(Tree& t, Input& in) {
    const uint8_t op = in.Next();
    const std::string here = t.folders[t.current];
    const std::string name = NameFrom(in);
    const std::string relative = here.empty() ? name : here + "/" + name;
    const std::string host = HostPath(t, relative);
    switch (op % 6) {
    case 0:
        if (mkdir(host.c_str(), 0755) == 0) t.folders.push_back(relative);
        break;
    case 1: {  // a shortcut to one of the folders, in some spelling
        if (t.folderShortcuts >= kMaxFolderShortcuts) break;
        ++t.folderShortcuts;
        const std::string& folder = t.folders[in.Next() % t.folders.size()];
        std::string target = DeviceSpelling(t, folder, in.Next());
        if (in.Next() % 2) target = "\"" + target + "\"";
        WriteFile(host + ".lnk", std::to_string(target.size()) + "#" + target);
        break;
    }
    case 2: {  // a shortcut whose text is whatever comes next
        std::string content;
        for (size_t n = in.Next() % 40; n > 0 && !in.Done(); --n) content += char(in.Next());
        WriteFile(host + ".lnk", content);
        break;
    }
    case 3: {  // a symbolic link up, out, round or nowhere
        static const char* const targets[] = {"..", ".", "/", "../..", "/etc", "nowhere", "../../../../..", ""};
        std::string target = targets[in.Next() % 8];
        if (target.empty()) {  // one of the folders, from the device's root
            const std::string& folder = t.folders[in.Next() % t.folders.size()];
            target = "/" + t.deviceRoot.substr(1) + (folder.empty() ? "" : "/" + folder);
        }
        symlink(target.c_str(), host.c_str());
        break;
    }
    case 4:
        WriteFile(host + (in.Next() % 2 ? ".exe" : ".txt"), "x");
        break;
    default:
        t.current = in.Next() % t.folders.size();
        break;
    }
}

// Every entry has its names; folders lead to listings whose entries name
// their parent.
void CheckListing(const MenuListing* listing, const MenuEntry* parent) {
    if (!listing) return;
    for (DWORD i = 0; i < listing->count; ++i) {
        const MenuEntry& e = listing->entries[i];
        if (!e.displayName || !e.fileName || e.parent != parent) abort();
        if (e.flags & MEF_FOLDER) CheckListing(e.children, &e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new top folder for each input: what the platform remembers of one
    // tree's names must not decide the next.
    static unsigned serial = 0;
    const std::string top = "m" + std::to_string(serial++);
    Tree t;
    t.hostRoot = FuzzDevice() + "/fs/" + top;
    t.deviceRoot = "\\" + top;
    t.folders.push_back("");
    if (mkdir(t.hostRoot.c_str(), 0755) != 0) abort();
    Input in{data, size};
    for (int step = 0; step < kMaxSteps && !in.Done(); ++step) Step(t, in);

    const std::u16string root = FromUtf8(t.deviceRoot);
    DWORD counter = IDM_FIRSTITEM;
    MenuListing* tree = ScanMenuFolder(root.c_str(), counter, nullptr, TRUE);
    CheckListing(tree, nullptr);
    FreeMenuListing(tree);

    std::error_code ignored;
    std::filesystem::remove_all(t.hostRoot, ignored);
    return 0;
}
