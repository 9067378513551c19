// What the file dialog shows of the device's files: the filter pairs of the
// caller's record, the matching of names against a pattern list, device path
// arithmetic, and the sorted listing of one folder.
#pragma once

#include <string>
#include <vector>

#include "device.h"

struct FilterPair {
    std::u16string text;      // what the chooser shows, "Bitmaps (*.bmp)"
    std::u16string patterns;  // "*.bmp;*.dib"
};

// The pairs of a filter list (NUL-ended strings closed by a second NUL); a
// display text without its pattern is dropped. Null or empty: no pairs.
std::vector<FilterPair> ParseFilter(LPCWSTR filter);

// Whether `name` matches one of the ';'-separated wildcard patterns, letter
// case ignored. "*" and "*.*" match every name; an empty list matches all.
bool MatchesPatterns(const std::u16string& name, const std::u16string& patterns);
bool HasWildcards(const std::u16string& text);

// Device paths: "\" is the root, folders have no trailing backslash.
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name);
std::u16string ParentFolder(const std::u16string& folder);
std::u16string FileNameOf(const std::u16string& path);
// `text` (absolute, or relative to `folder`) as a clean absolute path: '/'
// read as '\', "." and empty parts dropped, ".." going up but never above
// the root.
std::u16string ResolvePath(const std::u16string& folder, const std::u16string& text);

// An existing path as the device spells it ("\pictures\sub" may be
// "\Pictures\Sub"); parts that do not exist stay as given.
std::u16string StoredSpelling(const std::u16string& path);

bool IsFolder(const std::u16string& path);
bool IsFile(const std::u16string& path);

struct FolderEntry {
    std::u16string name;
    bool folder = false;
    bool up = false;  // the ".." entry that leads to the parent folder
};

// The folder's entries for the list: the up entry (except at the root),
// then folders, then the files that match `patterns` (none when
// `foldersOnly`), each group in name order; hidden entries are left out.
std::vector<FolderEntry> ListFolder(const std::u16string& folder, const std::u16string& patterns, bool foldersOnly);
