// Resource trees of PE images built by hand, for the shapes a linker never
// makes: entries that share one subdirectory many times over, long names
// repeated, offsets that lead outside the tree.
#include <string>

#include "device_fixture.h"
#include "kernel/resource_directory.h"
#include "resource_test_support.h"

namespace {

void Put16(std::string* s, size_t at, uint16_t v) {
    if (s->size() < at + 2) s->resize(at + 2);
    (*s)[at] = char(v & 0xFF), (*s)[at + 1] = char(v >> 8);
}
void Put32(std::string* s, size_t at, uint32_t v) { Put16(s, at, uint16_t(v & 0xFFFF)), Put16(s, at + 2, uint16_t(v >> 16)); }

constexpr uint32_t kRsrcRva = 0x1000;
constexpr uint32_t kRawOffset = 0x200;

// A PE32+ image with one section, .rsrc, holding `tree` at its start.
std::string ImageWith(const std::string& tree) {
    std::string image(kRawOffset, '\0');
    image[0] = 'M', image[1] = 'Z';
    Put32(&image, 0x3C, 64);
    Put32(&image, 64, 0x00004550);
    size_t coff = 68;
    Put16(&image, coff, 0x8664);
    Put16(&image, coff + 2, 1);
    Put16(&image, coff + 16, 240);
    Put16(&image, coff + 18, 0x2022);
    size_t optional = coff + 20;
    Put16(&image, optional, 0x20B);
    Put32(&image, optional + 108, 16);
    Put32(&image, optional + 112 + 16, kRsrcRva);
    Put32(&image, optional + 112 + 20, uint32_t(tree.size()));
    size_t section = optional + 240;
    image.replace(section, 5, ".rsrc");
    Put32(&image, section + 8, uint32_t(tree.size()));
    Put32(&image, section + 12, kRsrcRva);
    Put32(&image, section + 16, uint32_t(tree.size()));
    Put32(&image, section + 20, kRawOffset);
    return image + tree;
}

// A directory header with `count` id entries at `at`; entries follow it.
void Directory(std::string* tree, size_t at, uint16_t named, uint16_t ids) {
    Put16(tree, at + 12, named);
    Put16(tree, at + 14, ids);
}
void Entry(std::string* tree, size_t directory, size_t index, uint32_t name, uint32_t target) {
    Put32(tree, directory + 16 + index * 8, name);
    Put32(tree, directory + 16 + index * 8 + 4, target);
}

constexpr uint32_t kSub = 0x80000000;

// One string table block (strings 0..15) holding string 1 = "Hi".
std::string OneStringTree() {
    std::string tree;
    Directory(&tree, 0, 0, 1);
    Entry(&tree, 0, 0, 6, kSub | 24);  // RT_STRING
    Directory(&tree, 24, 0, 1);
    Entry(&tree, 24, 0, 1, kSub | 48);  // block 1
    Directory(&tree, 48, 0, 1);
    Entry(&tree, 48, 0, 0x0409, 72);  // language, data entry at 72
    std::string block;
    Put16(&block, 0, 0);  // string 0: empty
    Put16(&block, 2, 2);
    Put16(&block, 4, u'H'), Put16(&block, 6, u'i');
    for (int i = 2; i < 16; ++i) Put16(&block, block.size(), 0);
    Put32(&tree, 72, kRsrcRva + 88);
    Put32(&tree, 76, uint32_t(block.size()));
    tree.resize(88);
    return tree + block;
}

bool Parses(const std::string& image) {
    ResourceDirectory directory;
    return ParsePeImage(reinterpret_cast<const uint8_t*>(image.data()), image.size(), &directory);
}

class PeTrees : public DeviceTest {};

TEST_F(PeTrees, HandBuiltImageLoadsAsALibrary) {
    WriteHostFile("Windows/tiny.dll", ImageWith(OneStringTree()));
    HMODULE library = LoadLibraryW(u"tiny.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(StringOf(library, 1), "Hi");
    EXPECT_EQ(StringOf(library, 0), "<none>");
    EXPECT_EQ(StringOf(library, 2), "<none>");
    FreeLibrary(library);
}

TEST_F(PeTrees, OffsetsOutsideTheTreeAreRefused) {
    const std::pair<const char*, std::pair<size_t, uint32_t>> damages[] = {
        {"type directory outside", {16 + 4, kSub | 0x7FFF0000}},
        {"name directory outside", {24 + 16 + 4, kSub | 5000}},
        {"data entry outside", {48 + 16 + 4, 5000}},
        {"language level is a directory", {48 + 16 + 4, kSub | 0}},
        {"type level is data", {16 + 4, 72}},
        {"data beyond the section", {72, kRsrcRva + 0x10000}},
        {"data larger than the file", {76, 0x7FFFFFFF}},
        {"name string outside", {16, kSub | 0x7FFFFFF0}},
    };
    for (const auto& [what, patch] : damages) {
        std::string tree = OneStringTree();
        Put32(&tree, patch.first, patch.second);
        EXPECT_FALSE(Parses(ImageWith(tree))) << what;
    }
    EXPECT_TRUE(Parses(ImageWith(OneStringTree())));
}

TEST_F(PeTrees, SharedSubdirectoriesCannotMultiplyWithoutBound) {
    // Every entry of every level leads to the one directory below: 1500^3
    // leaves if followed to the end.
    const uint16_t n = 1500;
    size_t types = 0, names = 16 + n * 8, languages = 2 * names, data = 3 * names;
    std::string tree;
    Directory(&tree, types, 0, n);
    Directory(&tree, names, 0, n);
    Directory(&tree, languages, 0, n);
    for (uint16_t i = 0; i < n; ++i) {
        Entry(&tree, types, i, i + 1u, kSub | uint32_t(names));
        Entry(&tree, names, i, i + 1u, kSub | uint32_t(languages));
        Entry(&tree, languages, i, i, uint32_t(data));
    }
    Put32(&tree, data, kRsrcRva);
    Put32(&tree, data + 4, 0);
    tree.resize(data + 16);
    EXPECT_FALSE(Parses(ImageWith(tree)));
}

TEST_F(PeTrees, DirectoriesReachedTwiceAreRefusedAndTheLibraryIsNotLoaded) {
    // Shared subdirectories whose languages are empty: no leaf ever counts,
    // but following every entry is 30000 x 30000 entries read.
    const uint16_t n = 30000;
    size_t names = 16 + size_t(n) * 8, languages = 2 * names;
    std::string shared;
    Directory(&shared, 0, 0, n);
    Directory(&shared, names, 0, n);
    for (uint16_t i = 0; i < n; ++i) {
        Entry(&shared, 0, i, i + 1u, kSub | uint32_t(names));
        Entry(&shared, names, i, i + 1u, kSub | uint32_t(languages));
    }
    Directory(&shared, languages, 0, 0);
    shared.resize(languages + 16);
    // A loop: the name level leads back to the root.
    std::string loop = OneStringTree();
    Put32(&loop, 24 + 16 + 4, kSub | 0);
    for (const auto& [what, tree] : {std::pair{"shared", shared}, std::pair{"loop", loop}}) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(Parses(ImageWith(tree)));
        WriteHostFile("Windows/hostile.dll", ImageWith(tree));
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(u"hostile.dll"), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT));
    }
}

TEST_F(PeTrees, RepeatedLongNamesCannotMultiplyWithoutBound) {
    // One type with a name of 30000 characters, over 200 x 200 leaves: few
    // enough leaves, but a copy of the name for each would be gigabytes.
    const uint16_t n = 200;
    size_t names = 24, languages = names + 16 + n * 8, data = languages + 16 + n * 8, name = data + 16;
    std::string tree;
    Directory(&tree, 0, 1, 0);
    Entry(&tree, 0, 0, kSub | uint32_t(name), kSub | uint32_t(names));
    Directory(&tree, names, 0, n);
    Directory(&tree, languages, 0, n);
    for (uint16_t i = 0; i < n; ++i) {
        Entry(&tree, names, i, i + 1u, kSub | uint32_t(languages));
        Entry(&tree, languages, i, i, uint32_t(data));
    }
    Put32(&tree, data, kRsrcRva);
    Put32(&tree, data + 4, 0);
    Put16(&tree, name, 30000);
    tree.resize(name + 2 + 60000, 'A');
    EXPECT_FALSE(Parses(ImageWith(tree)));
}

}  // namespace
