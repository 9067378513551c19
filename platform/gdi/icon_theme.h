// Lookup of icons in the freedesktop icon themes installed on the host
// (Adwaita, then hicolor, under /usr/share/icons and $XDG_DATA_DIRS/icons).
// Each theme's index.theme lists its folders with their sizes; a name is
// looked up in the folders of the wanted size first, then in the larger
// fixed-size folders from the smallest up. Only PNG files are used.
#pragma once

#include <string>

// The host path of the best PNG for the name at the size, or "".
std::string FindThemeIcon(const std::string& name, int size);
// Reads the themes' indexes for the size ahead of the first lookup (on a
// program's start-up thread: hicolor's index is long).
void ReadIconThemes(int size);
// Drops what was read of the themes, so that a change of $XDG_DATA_DIRS
// or of the theme folders is seen (for tests).
void ForgetIconThemes();
