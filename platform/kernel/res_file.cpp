// The .res format of the resource compiler: each resource is a header (data
// size, header size, type, name, language, ...) followed by its data, both
// padded to four bytes. The first, empty entry marks the format.
#include "kernel/byte_reader.h"
#include "kernel/resource_directory.h"

namespace {

size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

// A type or name field: 0xFFFF and an id, or a terminated UTF-16 string.
// Returns the offset after the field, or 0 when it does not fit in `end`.
size_t ReadKey(const ByteReader& in, size_t offset, size_t end, ResourceKey* key) {
    if (offset + 2 > end) return 0;
    if (in.U16(offset) == 0xFFFF) {
        if (offset + 4 > end) return 0;
        key->isName = false;
        key->id = in.U16(offset + 2);
        return offset + 4;
    }
    key->isName = true;
    key->name.clear();
    for (size_t at = offset; at + 2 <= end; at += 2) {
        WCHAR c = in.U16(at);
        if (c == 0) return at + 2;
        key->name += c;
    }
    return 0;
}

}  // namespace

bool ParseResFile(const uint8_t* bytes, size_t size, ResourceDirectory* out) {
    ByteReader in{bytes, size};
    out->entries.clear();
    size_t pos = 0;
    bool first = true;
    while (pos + 8 <= size) {
        uint32_t dataSize = in.U32(pos);
        uint32_t headerSize = in.U32(pos + 4);
        if (headerSize < 24 || !in.Has(pos, headerSize) || !in.Has(pos + headerSize, dataSize)) return false;
        size_t headerEnd = pos + headerSize;
        ResourceEntry entry;
        size_t at = ReadKey(in, pos + 8, headerEnd, &entry.type);
        if (at) at = ReadKey(in, at, headerEnd, &entry.name);
        if (!at) return false;
        at = Align4(at);
        // DataVersion, MemoryFlags, LanguageId, Version, Characteristics.
        if (at + 16 > headerEnd) return false;
        entry.language = in.U16(at + 6);
        bool empty = !entry.type.isName && entry.type.id == 0;
        if (first && !(empty && dataSize == 0)) return false;  // not a .res file
        first = false;
        if (!empty) {
            entry.data = bytes + headerEnd;
            entry.size = dataSize;
            out->entries.push_back(std::move(entry));
        }
        pos = Align4(headerEnd + dataSize);
    }
    // What is left is too short for a header: padding, or a header cut off.
    for (; pos < size; ++pos)
        if (bytes[pos] != 0) return false;
    return !first;
}
