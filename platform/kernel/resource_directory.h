// The resources of one module, read from one of the two binary forms the
// resource compiler and the linker produce: the .res file embedded in a
// program, and the .rsrc tree of a PE library. Both parsers check every
// offset and size against the bytes they are given and refuse damaged input
// as a whole, so that a lookup never reads outside the module's data.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "device/types.h"

// A resource type or name: an integer id, or a string (kept as stored;
// lookups compare it without regard to letter case).
struct ResourceKey {
    bool isName = false;
    WORD id = 0;
    std::u16string name;
};

struct ResourceEntry {
    ResourceKey type;
    ResourceKey name;
    WORD language = 0;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

struct ResourceDirectory {
    std::vector<ResourceEntry> entries;
    // Library resources are copied here so that they are aligned and outlive
    // the file's bytes; a program's embedded resources are used in place.
    std::vector<std::vector<uint8_t>> storage;
};

// A .res file: a sequence of resource headers each followed by its data.
bool ParseResFile(const uint8_t* bytes, size_t size, ResourceDirectory* out);
// A PE image: its headers, section table and resource tree. An image with no
// resource directory parses to an empty directory.
bool ParsePeImage(const uint8_t* bytes, size_t size, ResourceDirectory* out);

// The entry for a type and a name as FindResourceW takes them (MAKEINTRESOURCE
// ids, "#123" strings or names), or null. Among several languages the neutral
// one (0) wins, else the first stored.
const ResourceEntry* FindResourceEntry(const ResourceDirectory& directory, const WCHAR* name, const WCHAR* type);
