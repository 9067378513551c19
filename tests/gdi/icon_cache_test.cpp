// Reading a theme's icon cache from bytes laid out here: the folders of a
// name come back by their names, and a cache damaged where a lookup goes
// tells nothing at all (no half answer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/icon_cache.h"

namespace {

void Put16(std::string& out, uint16_t v) { out += char(v >> 8), out += char(v); }
void Put32(std::string& out, uint32_t v) { Put16(out, uint16_t(v >> 16)), Put16(out, uint16_t(v)); }
void Set32(std::string& out, size_t at, uint32_t v) {
    std::string four;
    Put32(four, v);
    out.replace(at, 4, four);
}

struct Image {
    uint16_t folder;
    uint16_t flags;  // 4: a PNG
};

// A cache of one bucket holding one icon, its images as given, and the
// folders at the end, as the cache tool lays them out.
std::string OneIconCache(const std::string& name, const std::vector<Image>& images,
                         const std::vector<std::string>& folders) {
    std::string out;
    Put16(out, 1), Put16(out, 0), Put32(out, 0), Put32(out, 0);  // the offsets are set below
    Set32(out, 4, uint32_t(out.size()));
    Put32(out, 1);
    Put32(out, uint32_t(out.size() + 4));  // the bucket's icon follows it
    size_t icon = out.size();
    Put32(out, 0xFFFFFFFFu), Put32(out, 0), Put32(out, 0);
    Set32(out, icon + 4, uint32_t(out.size()));
    out += name + '\0';
    Set32(out, icon + 8, uint32_t(out.size()));
    Put32(out, uint32_t(images.size()));
    for (const Image& image : images) Put16(out, image.folder), Put16(out, image.flags), Put32(out, 0);
    std::vector<uint32_t> names;
    for (const std::string& folder : folders) {
        names.push_back(uint32_t(out.size()));
        out += folder + '\0';
    }
    Set32(out, 8, uint32_t(out.size()));
    Put32(out, uint32_t(folders.size()));
    for (uint32_t at : names) Put32(out, at);
    return out;
}

std::vector<std::string> Folders(const std::string& cache, const std::string& name, bool* known) {
    std::vector<std::string_view> views;
    *known = PngFoldersInIconCache(reinterpret_cast<const uint8_t*>(cache.data()), cache.size(), name, &views);
    return std::vector<std::string>(views.begin(), views.end());
}

TEST(IconCache, NamesComeWithTheirPngFoldersAndDamageTellsNothing) {
    const std::vector<std::string> folders = {"16x16/apps", "48x48/apps", "scalable/apps"};
    struct Case {
        const char* what;
        std::string cache;
        std::string name;
        bool known;
        std::vector<std::string> folders;
    };
    const std::string good = OneIconCache("notes", {{1, 4}, {2, 2}, {0, 4 | 1}}, folders);
    const Case cases[] = {
        {"the PNG folders of a name", good, "notes", true, {"48x48/apps", "16x16/apps"}},
        {"a name not in the cache", good, "mail", true, {}},
        {"a folder number past the list after a good one", OneIconCache("notes", {{1, 4}, {7, 4}}, folders), "notes",
         false, {}},
        {"the folder list cut off", good.substr(0, good.size() - 2), "notes", false, {}},
        {"no header", good.substr(0, 10), "notes", false, {}},
    };
    for (const Case& c : cases) {
        bool known = !c.known;
        EXPECT_EQ(Folders(c.cache, c.name, &known), c.folders) << c.what;
        EXPECT_EQ(known, c.known) << c.what;
    }
}

}  // namespace
