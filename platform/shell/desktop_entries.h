// Programs of the host from its XDG desktop entries (applications/*.desktop
// below each folder of $XDG_DATA_DIRS).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct DesktopProgram {
    std::string name;               // Name, the menu's label
    std::string program;            // the executable's bare name, found on PATH
    std::vector<std::string> args;  // Exec's arguments, field codes dropped
    std::string icon;               // Icon: a theme name
    std::string folder;             // the Programs subfolder for its Categories
};

// One entry's text, as any program installed on the host may leave it: true
// when it names a program a person can start (see below). Its work is in
// proportion to the text.
bool ParseDesktopEntry(std::string_view text, DesktopProgram* program);
// The programs a person can start: shown (no NoDisplay, Hidden), graphical
// (no Terminal), whose executable exists on PATH. At most `limit` entries are read.
std::vector<DesktopProgram> ReadDesktopPrograms(size_t limit);
// The icon name that the desktop entries give a program's bare name; read
// once per process. "" when no entry names it.
std::string DesktopIconOfProgram(const std::string& program);
