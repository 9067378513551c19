// Reads from a block of bytes with the bounds checked, for the parsers of
// binary formats: little-endian (resources), and big-endian where a format
// is so (the icon theme caches).
#pragma once

#include <stddef.h>
#include <stdint.h>

struct ByteReader {
    const uint8_t* bytes;
    size_t size;

    bool Has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
    // 0 when out of range; callers check Has() first where it matters.
    uint16_t U16(size_t offset) const {
        return Has(offset, 2) ? uint16_t(bytes[offset] | bytes[offset + 1] << 8) : 0;
    }
    uint32_t U32(size_t offset) const {
        return Has(offset, 4) ? uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
                                    uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24
                              : 0;
    }
    uint16_t BigU16(size_t offset) const {
        return Has(offset, 2) ? uint16_t(bytes[offset] << 8 | bytes[offset + 1]) : 0;
    }
    uint32_t BigU32(size_t offset) const {
        return Has(offset, 4) ? uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 |
                                    uint32_t(bytes[offset + 2]) << 8 | uint32_t(bytes[offset + 3])
                              : 0;
    }
};
