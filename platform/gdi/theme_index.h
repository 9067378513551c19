// The folder list of a freedesktop icon theme's index.theme: which folders
// hold PNG icons of which fixed size. The text comes from the host (any
// folder on $XDG_DATA_DIRS), so the reading takes time and memory in
// proportion to it and accepts anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ThemeFolder {
    std::string name;  // as listed, relative to the theme's folder
    int size = 0;
};

// The folders of the index with pictures of one scale for sizes of at least
// WANTED pixels, smallest size first and in listed order within one size.
// Scalable (SVG) folders and folders without a section are left out.
std::vector<ThemeFolder> ThemeIndexFolders(std::string_view index, int wanted);
