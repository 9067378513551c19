// Reading icon-theme.cache (see icon_cache.h). All numbers are big-endian.
// The header: major and minor version (16 bits each), the offset of the
// hash table, the offset of the folder list. The folder list: a count, then
// the offset of each folder's name. The hash table: a count of buckets, then
// each bucket's first icon. An icon: the next icon of its bucket, the offset
// of its name, the offset of its image list. An image list: a count, then
// per image its folder's number, its flags and the offset of its data.
#include "gdi/icon_cache.h"

#include <string.h>

#include "kernel/byte_reader.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint16_t kHasPng = 1 << 2;
// Icon and folder names are file names and short paths: a longer text is
// damage, and this bound keeps a lookup's work in proportion to the file.
constexpr size_t kLongestName = 256;

// The bucket of a name, as the cache tool hashes it (over signed chars).
uint32_t HashOfName(std::string_view name) {
    if (name.empty()) return 0;
    uint32_t hash = uint32_t(int32_t(static_cast<signed char>(name[0])));
    for (size_t i = 1; i < name.size(); ++i)
        hash = (hash << 5) - hash + uint32_t(int32_t(static_cast<signed char>(name[i])));
    return hash;
}

// The text at `offset` up to its terminating zero, which must lie inside
// and within kLongestName.
bool TextAt(const ByteReader& cache, uint32_t offset, std::string_view* text) {
    if (!cache.Has(offset, 1)) return false;
    size_t room = cache.size - offset;
    const void* end = memchr(cache.bytes + offset, 0, room < kLongestName ? room : kLongestName);
    if (!end) return false;
    *text = std::string_view(reinterpret_cast<const char*>(cache.bytes) + offset,
                             static_cast<const uint8_t*>(end) - (cache.bytes + offset));
    return true;
}

// The image list of `name`: kNone when the cache holds no such icon, 0 when
// the chain is damaged.
uint32_t ImageListOf(const ByteReader& cache, std::string_view name) {
    uint32_t table = cache.BigU32(4);
    uint32_t buckets = cache.BigU32(table);
    if (!cache.Has(table, 4) || buckets == 0 || !cache.Has(table + 4, size_t(buckets) * 4)) return 0;
    uint32_t icon = cache.BigU32(table + 4 + (HashOfName(name) % buckets) * 4);
    // Every icon takes 12 bytes, so a longer chain goes round in a circle.
    for (size_t steps = cache.size / 12 + 1; icon != kNone; --steps) {
        std::string_view iconName;
        if (steps == 0 || !cache.Has(icon, 12) || !TextAt(cache, cache.BigU32(icon + 4), &iconName)) return 0;
        if (iconName == name) return cache.BigU32(icon + 8);
        icon = cache.BigU32(icon);
    }
    return kNone;
}

}  // namespace

bool PngFoldersInIconCache(const uint8_t* bytes, size_t size, std::string_view name,
                           std::vector<std::string_view>* folders) {
    folders->clear();
    ByteReader cache{bytes, size};
    if (!cache.Has(0, 12) || cache.BigU16(0) != 1 || cache.BigU16(2) != 0) return false;
    // The folder list, which the tool writes last, whole: a cache cut short
    // is not believed even where the rest of a lookup would find it intact.
    uint32_t folderList = cache.BigU32(8);
    uint32_t folderCount = cache.BigU32(folderList);
    if (!cache.Has(folderList, 4) || !cache.Has(folderList + 4, size_t(folderCount) * 4)) return false;
    auto folderName = [&](uint32_t i, std::string_view* text) {
        return TextAt(cache, cache.BigU32(folderList + 4 + size_t(i) * 4), text);
    };
    std::string_view text;
    for (uint32_t i = 0; i < folderCount; ++i) {
        if (!folderName(i, &text)) return false;
    }
    uint32_t list = ImageListOf(cache, name);
    if (list == kNone) return true;
    uint32_t images = cache.BigU32(list);
    if (list == 0 || !cache.Has(list, 4) || !cache.Has(list + 4, size_t(images) * 8)) return false;
    for (uint32_t i = 0; i < images; ++i) {
        size_t image = list + 4 + size_t(i) * 8;
        uint16_t folder = cache.BigU16(image);
        if (folder >= folderCount) {
            folders->clear();
            return false;
        }
        if ((cache.BigU16(image + 2) & kHasPng) && folderName(folder, &text)) folders->push_back(text);
    }
    return true;
}
