// A new device gets the Pocket PC's folders, the device's common document
// types, and a Programs folder a person would want: a shortcut to every
// graphical program of the host that its desktop entries offer, in
// subfolders by category ("Accessories", "Games").
#include "device/files.h"
#include "device/shell.h"
#include "kernel/device_root.h"
#include "kernel/text.h"
#include "shell/command_line.h"
#include "shell/desktop_entries.h"
#include "shell/document_types.h"
#include "shell/special_folders.h"

namespace {

constexpr size_t kMaxEntries = 300;  // keeps the first start quick on a crowded host

// A label made into a file name the device accepts.
std::u16string FileNameOf(const std::string& label) {
    std::u16string name = FromUtf8(label);
    for (auto& c : name) {
        if (c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) c = u'-';
    }
    while (!name.empty() && (name.back() == u' ' || name.back() == u'.')) name.pop_back();
    if (name.size() > 64) name.resize(64);
    return name.empty() ? u"Program" : name;
}

void AddProgram(const DesktopProgram& program) {
    std::u16string folder = u"\\Windows\\Start Menu\\Programs\\";
    folder.append(FromUtf8(program.folder));
    CreateDirectoryW(folder.c_str(), nullptr);
    std::u16string base = folder;
    base.append(u"\\").append(FileNameOf(program.name));
    std::u16string path = base;
    path.append(u".lnk");
    for (int n = 2; GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && n < 100; ++n) {
        path = base;
        path.append(u" (").append(FromUtf8(std::to_string(n))).append(u").lnk");
    }
    std::u16string target = u"\"";
    target.append(FromUtf8(program.program)).append(u"\"");
    for (const std::string& arg : program.args) target.append(u" ").append(QuoteArgument(FromUtf8(arg)));
    SHCreateShortcut(path.data(), target.data());
}

void MakeSpecialFolders() {
    for (const char16_t* const* folder = kSpecialFolders; *folder; ++folder) CreateDirectoryW(*folder, nullptr);
}

void AddDesktopPrograms() {
    for (const DesktopProgram& program : ReadDesktopPrograms(kMaxEntries)) AddProgram(program);
}

// Each step may be run again from the start by a later process when one is
// killed midway, so each writes what it writes whole (the files land in a
// scratch folder that becomes the device's at the end).
void PopulateNewDevice() {
    MakeSpecialFolders();
    RegisterDocumentTypes();
    AddDesktopPrograms();
}

const bool g_registered = (SetNewDevicePopulator(PopulateNewDevice), true);

}  // namespace
