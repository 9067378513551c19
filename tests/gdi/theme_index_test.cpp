// Reading an icon theme's folder list from its index text: the folders a
// lookup of a 16-pixel icon goes through, in the order it goes through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/theme_index.h"

namespace {

// The folders chosen from an index text are flattened into one string, so that a single comparison
// checks names, sizes and order together. Each table row pairs an index text with the string
// expected for it, and the loop at the end runs them all with a wanted size of 16.
std::string Listing(const std::vector<ThemeFolder>& folders) {
    std::string out;
    for (const ThemeFolder& f : folders) out += f.name + ":" + std::to_string(f.size) + " ";
    return out;
}

}  // namespace

TEST(ThemeIndex, ListsFixedFoldersOfTheWantedSizeAndLargerSmallestFirst) {
    const struct {
        const char* what;
        const char* index;
        // Written as Listing writes it, with a blank after each folder. In the row with carriage
        // returns, a is listed first, but its later Size=22 replaces 20 and b has 16, so b:16
        // comes before a:22; b stays in because its later Type=Threshold replaces Scalable.
        const char* folders;
    } cases[] = {
        {"sizes ascending, listed order within one size",
         "[Icon Theme]\nDirectories=48/apps,16/apps,16/places,24/apps\n"
         "[48/apps]\nSize=48\n[16/apps]\nSize=16\n[16/places]\nSize=16\n[24/apps]\nSize=24\n",
         "16/apps:16 16/places:16 24/apps:24 48/apps:48 "},
        {"smaller, scalable, other scales and unlisted folders are left out",
         "[Icon Theme]\nDirectories=8/apps,sc/apps,16@2/apps,32/apps\n"
         "[8/apps]\nSize=8\n[sc/apps]\nSize=16\nType=Scalable\n[16@2/apps]\nSize=16\nScale=2\n"
         "[32/apps]\nSize=32\nType=Fixed\n[64/apps]\nSize=64\n",
         "32/apps:32 "},
        {"blanks, carriage returns, comments and a key given twice",
         "# a theme\r\n[Icon Theme]\r\n  Directories = a , ,b,\r\n\r\n[a]\r\nSize = 20\r\nSize=22\r\n"
         "[b]\r\n#Size=99\r\nSize=16\r\nType=Scalable\r\nType=Threshold\r\n",
         "b:16 a:22 "},
        {"a listed folder without a section, or with only a header, is left out",
         "[Icon Theme]\nDirectories=none,header,keyed\n[header]\n[keyed]\nContext=Apps\nSize=16\n",
         "keyed:16 "},
        {"the last folder list counts; lines without '=' are passed over",
         "[Icon Theme]\nDirectories=a\nnonsense line\nDirectories=b\n[a]\nSize=16\n[b]\nSize=16",
         "b:16 "},
        {"a section given twice is one section: its later keys still count",
         "[Icon Theme]\nDirectories=a,b\n[a]\nSize=16\n[b]\nSize=32\n[a]\nType=Scalable\n", "b:32 "},
        {"numbers are read as far as they go: a sign, trailing text, one too large for any size",
         "[Icon Theme]\nDirectories=p,t,h,n\n[p]\nSize=+16\n[t]\nSize=24px\n[h]\nSize=99999999999999999999\n"
         "[n]\nSize=-16\n",
         "p:16 t:24 h:2147483647 "},
        {"nothing listed", "[a]\nSize=16\n", ""},
        {"empty text", "", ""},
    };
    // In the row on numbers, -16 is below the wanted 16 and drops out, while the oversized value
    // is held at 2147483647, the largest 32-bit int, and so sorts last.
    for (const auto& c : cases) EXPECT_EQ(Listing(ThemeIndexFolders(c.index, 16)), c.folders) << c.what;
}
