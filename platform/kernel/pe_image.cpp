// The resources of a PE image (a resource-only library made by the linker):
// the DOS and PE headers locate the resource directory, the section table maps
// its relative addresses to file offsets, and the three-level tree (type,
// name, language) leads to the data. Nothing of the image is executed.
#include <algorithm>
#include <unordered_set>

#include "kernel/byte_reader.h"
#include "kernel/resource_directory.h"

namespace {

constexpr uint32_t kSubdirectory = 0x80000000;
// A tree that names the same data or the same long names over and over is
// damaged; these bound what it can make the parser copy.
constexpr size_t kMaxLeaves = 1 << 16;
constexpr size_t kMaxNameCharacters = 1 << 22;
// Entries read in all directories together: each directory is read once,
// so this only cuts short a tree far larger than any library's.
constexpr size_t kMaxDirectoryEntries = 1 << 18;

struct Section {
    uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

struct PeImage {
    ByteReader file{nullptr, 0};
    std::vector<Section> sections;
    size_t treeOffset = 0;  // file offset of the root directory
    size_t treeSize = 0;    // bytes of the tree available in the file
    size_t copied = 0;      // bytes of resource data taken so far
    size_t nameCharacters = 0;  // characters of names taken so far
    size_t entriesRead = 0;     // directory entries read so far
    std::unordered_set<uint32_t> directoriesSeen;

    // The file offset of `size` bytes at a relative address, when they all lie
    // in the raw data of one section.
    bool MapRva(uint32_t rva, uint32_t size, size_t* offset) const {
        for (const Section& s : sections) {
            if (rva < s.virtualAddress) continue;
            uint64_t into = uint64_t(rva) - s.virtualAddress;
            if (into + size > s.rawSize) continue;
            uint64_t at = uint64_t(s.rawOffset) + into;
            if (!file.Has(size_t(at), size)) return false;
            *offset = size_t(at);
            return true;
        }
        return false;
    }
    bool TreeHas(uint32_t offset, size_t count) const { return offset <= treeSize && count <= treeSize - offset; }
};

bool ReadHeaders(PeImage* pe, uint32_t* resourceRva, uint32_t* resourceSize) {
    const ByteReader& in = pe->file;
    if (!in.Has(0, 64) || in.U16(0) != 0x5A4D) return false;  // "MZ"
    size_t peOffset = in.U32(0x3C);
    if (!in.Has(peOffset, 24) || in.U32(peOffset) != 0x00004550) return false;  // "PE\0\0"
    size_t coff = peOffset + 4;
    uint16_t sectionCount = in.U16(coff + 2);
    uint16_t optionalSize = in.U16(coff + 16);
    size_t optional = coff + 20;
    if (!in.Has(optional, optionalSize) || optionalSize < 2) return false;
    size_t directories, countField;
    switch (in.U16(optional)) {
    case 0x10B: countField = 92, directories = 96; break;    // PE32
    case 0x20B: countField = 108, directories = 112; break;  // PE32+
    default: return false;
    }
    if (optionalSize < directories) return false;
    uint32_t directoryCount = in.U32(optional + countField);
    if (directoryCount > (optionalSize - directories) / 8) return false;
    *resourceRva = 0;
    *resourceSize = 0;
    if (directoryCount > 2) {
        *resourceRva = in.U32(optional + directories + 16);
        *resourceSize = in.U32(optional + directories + 20);
    }
    size_t table = optional + optionalSize;
    if (!in.Has(table, size_t(sectionCount) * 40)) return false;
    for (size_t i = 0; i < sectionCount; ++i) {
        size_t s = table + i * 40;
        pe->sections.push_back({in.U32(s + 12), in.U32(s + 8), in.U32(s + 16), in.U32(s + 20)});
    }
    return true;
}

// Directory entries are 8 bytes after a 16-byte directory header; each calls
// `visit`(id-or-name key, target offset, is-subdirectory) until it fails.
// A linker gives every directory one parent: a directory reached a second
// time (entries that share a subdirectory, or a loop) is damage, and
// refusing it keeps the walk linear in the size of the tree.
template <typename Visit>
bool ForEachEntry(PeImage& pe, uint32_t directory, Visit visit) {
    const ByteReader& in = pe.file;
    if (!pe.TreeHas(directory, 16)) return false;
    if (!pe.directoriesSeen.insert(directory).second) return false;
    size_t base = pe.treeOffset + directory;
    size_t count = size_t(in.U16(base + 12)) + in.U16(base + 14);
    if (!pe.TreeHas(directory + 16, count * 8)) return false;
    pe.entriesRead += count;
    if (pe.entriesRead > kMaxDirectoryEntries) return false;
    for (size_t i = 0; i < count; ++i) {
        size_t e = base + 16 + i * 8;
        uint32_t nameField = in.U32(e), target = in.U32(e + 4);
        ResourceKey key;
        if (nameField & kSubdirectory) {
            uint32_t at = nameField & ~kSubdirectory;
            if (!pe.TreeHas(at, 2)) return false;
            size_t length = in.U16(pe.treeOffset + at);
            if (!pe.TreeHas(at + 2, length * 2)) return false;
            pe.nameCharacters += length;
            if (pe.nameCharacters > kMaxNameCharacters) return false;
            key.isName = true;
            for (size_t c = 0; c < length; ++c) key.name += WCHAR(in.U16(pe.treeOffset + at + 2 + c * 2));
        } else {
            if (nameField > 0xFFFF) return false;
            key.id = WORD(nameField);
        }
        if (!visit(key, target & ~kSubdirectory, (target & kSubdirectory) != 0)) return false;
    }
    return true;
}

bool ReadLeaf(PeImage& pe, uint32_t offset, ResourceEntry* entry, ResourceDirectory* out) {
    if (!pe.TreeHas(offset, 16)) return false;
    size_t at = pe.treeOffset + offset;
    uint32_t rva = pe.file.U32(at), size = pe.file.U32(at + 4);
    size_t dataOffset;
    if (!pe.MapRva(rva, size, &dataOffset)) return false;
    // Distinct resources cannot add up to more than the file.
    pe.copied += size;
    if (pe.copied > pe.file.size) return false;
    out->storage.emplace_back(pe.file.bytes + dataOffset, pe.file.bytes + dataOffset + size);
    entry->size = size;
    return true;
}

}  // namespace

bool ParsePeImage(const uint8_t* bytes, size_t size, ResourceDirectory* out) {
    PeImage pe;
    pe.file = ByteReader{bytes, size};
    uint32_t rva, rsrcSize;
    out->entries.clear();
    out->storage.clear();
    if (!ReadHeaders(&pe, &rva, &rsrcSize)) return false;
    if (rva == 0 && rsrcSize == 0) return true;
    // The tree may be shorter in the file than the directory says; offsets
    // are then checked against what is there.
    const Section* home = nullptr;
    for (const Section& s : pe.sections)
        if (rva >= s.virtualAddress && uint64_t(rva) - s.virtualAddress < s.rawSize) home = &s;
    if (!home) return false;
    uint64_t available = uint64_t(home->rawSize) - (rva - home->virtualAddress);
    uint64_t start = uint64_t(home->rawOffset) + (rva - home->virtualAddress);
    if (start > size) return false;
    available = std::min<uint64_t>({available, rsrcSize, size - start});
    pe.treeOffset = size_t(start);
    pe.treeSize = size_t(available);

    bool ok = ForEachEntry(pe, 0, [&](const ResourceKey& type, uint32_t typeDir, bool isDir) {
        return isDir && ForEachEntry(pe, typeDir, [&](const ResourceKey& name, uint32_t nameDir, bool isDir2) {
                   return isDir2 && ForEachEntry(pe, nameDir, [&](const ResourceKey& lang, uint32_t leaf, bool isDir3) {
                              if (isDir3 || lang.isName || out->entries.size() >= kMaxLeaves) return false;
                              ResourceEntry entry;
                              pe.nameCharacters += type.name.size() + name.name.size();
                              if (pe.nameCharacters > kMaxNameCharacters) return false;
                              entry.type = type;
                              entry.name = name;
                              entry.language = lang.id;
                              if (!ReadLeaf(pe, leaf, &entry, out)) return false;
                              out->entries.push_back(std::move(entry));
                              return true;
                          });
               });
    });
    if (!ok) {
        out->entries.clear();
        out->storage.clear();
        return false;
    }
    for (size_t i = 0; i < out->entries.size(); ++i) out->entries[i].data = out->storage[i].data();
    return true;
}
