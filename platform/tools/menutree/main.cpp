// menutree: prints the menu tree that the launcher's scan builds for the
// device's menu folder (the one its settings name) or for a device folder
// given on the command line. One line per entry, in menu order, indented
// two blanks per level, with tab-separated columns:
//   identifier ("-" for a folder, "none" past the last one WM_COMMAND carries)
//   flags ("-", "F" for a folder, "FS" for a folder shortcut)
//   display name
//   file name
#include <stdio.h>
#include <string.h>

#include <string>

#include "appstate.h"
#include "device.h"
#include "descriptor_check.h"
#include "device_option.h"
#include "kernel/text.h"
#include "menutree.h"
#include "settings.h"
#include "shell/scan_preparation.h"
#include "shellhelpers.h"

namespace {

// `line` is a buffer reused from line to line: a large tree prints without
// making each line anew.
void PrintListing(const MenuListing* listing, int depth, std::string& line) {
    size_t indent = size_t(depth) * 2;
    if (!listing) {
        line.assign(indent, ' ');
        line += "(no listing: out of memory)\n";
        fputs(line.c_str(), stdout);
        return;
    }
    for (DWORD i = 0; i < listing->count; ++i) {
        const MenuEntry& entry = listing->entries[i];
        line.assign(indent, ' ');
        if (entry.flags & MEF_FOLDER) line += '-';
        else if (entry.commandId == IDM_NONE) line += "none";
        else line += std::to_string(entry.commandId);
        line += (entry.flags & MEF_FOLDERSHORTCUT) ? "\tFS\t" : (entry.flags & MEF_FOLDER) ? "\tF\t" : "\t-\t";
        line += ToUtf8(entry.displayName);
        line += '\t';
        line += ToUtf8(entry.fileName);
        line += '\n';
        fwrite(line.data(), 1, line.size(), stdout);
        if (entry.flags & MEF_FOLDER) PrintListing(entry.children, depth + 1, line);
    }
}

// The menu folder as the launcher finds it: the settings' folder, else the
// shell's Programs folder.
std::u16string DeviceMenuFolder() {
    WCHAR programs[MAX_PATH];
    g_app.defaultMenuFolder =
        GetSpecialFolderPath(nullptr, CSIDL_PROGRAMS, programs) ? DuplicateStringOr(programs, EmptyString) : EmptyString;
    ReadSettings();
    std::u16string folder = g_app.menuFolder ? g_app.menuFolder : u"";
    FreeSettings();
    FreeAppString(&g_app.defaultMenuFolder);
    return folder;
}

int Usage() {
    fprintf(stderr, "usage: menutree [--device DIR] [FOLDER]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ApplyDeviceOption(argc, argv) || argc > 2) return Usage();
    if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
        Usage();
        return 0;
    }
    // As the launcher's start does: the scan's first comparison and icon
    // then find the word sort and the icon themes ready, or nearly.
    StartScanPreparation();
    std::u16string folder = argc == 2 ? FromUtf8(argv[1]) : DeviceMenuFolder();
    DWORD counter = IDM_FIRSTITEM;
    MenuListing* tree = ScanMenuFolder(folder.c_str(), counter, nullptr, TRUE);
    if (!DescriptorsSufficed("menutree", "the tree")) {
        FreeMenuListing(tree);
        return 1;
    }
    std::string line;
    PrintListing(tree, 0, line);
    FreeMenuListing(tree);
    return tree ? 0 : 1;
}
