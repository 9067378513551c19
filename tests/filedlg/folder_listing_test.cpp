// The file dialog's reading of filters, patterns and paths.
#include <gtest/gtest.h>

#include "commdlg/folder_listing.h"
#include "commdlg/ofn_record.h"
#include "device_fixture.h"

namespace {

// Checks how the file dialog turns text into something it can act on: filter strings into pairs of
// text and patterns, names against pattern lists, and typed paths into absolute ones. Tables of
// input and expected result drive plain helper calls that run without the device. StoredSpelling
// is the exception: it answers from files that exist, so its test runs on the device fixture and
// creates one first.
TEST(FilterPatterns, MatchWithoutRegardToLetterCase) {
    struct Case {
        const char16_t* name;
        const char16_t* patterns;
        bool matches;
    } cases[] = {
        {u"photo.bmp", u"*.bmp;*.dib", true},
        {u"PHOTO.BMP", u"*.bmp;*.dib", true},
        {u"scan.Dib", u"*.bmp; *.dib", true},
        {u"notes.txt", u"*.bmp;*.dib", false},
        {u"photo.bmp.txt", u"*.bmp", false},
        {u"README", u"*.*", true},  // every file, also one without an extension
        {u"README", u"*", true},
        {u"a.b", u"", true},
        {u"file1.bmp", u"file?.bmp", true},
        {u"file10.bmp", u"file?.bmp", false},
        {u"abcabd", u"*abd", true},
        {u"Ünïcode.BMP", u"ünïcode.bmp", true},
    };
    // The message shows the first four units of the name. The shortest name, a.b, has exactly four
    // with its terminator, so a shorter one added to the table would be read past its end.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPatterns(c.name, c.patterns), c.matches) << std::string(c.name, c.name + 4);
}

TEST(FilterPatterns, PairsEndAtTheDoubleNul) {
    // An empty text ends the list: the second NUL after *.* stops the parsing, so Ignored and its
    // pattern do not become a third pair.
    auto pairs = ParseFilter(u"Bitmaps\0*.bmp;*.dib\0All\0*.*\0\0Ignored\0*.x\0");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].text, u"Bitmaps");
    EXPECT_EQ(pairs[0].patterns, u"*.bmp;*.dib");
    EXPECT_EQ(pairs[1].patterns, u"*.*");
    EXPECT_TRUE(ParseFilter(nullptr).empty());
    EXPECT_TRUE(ParseFilter(u"").empty());
    EXPECT_EQ(ParseFilter(u"Text\0*.txt\0Lonely\0").size(), 1u);  // a text without its pattern
}

TEST(DevicePaths, ResolveAgainstTheCurrentFolderAndStayBelowTheRoot) {
    struct Case {
        const char16_t* folder;
        const char16_t* text;
        const char16_t* path;
    } cases[] = {
        {u"\\Pictures", u"b.bmp", u"\\Pictures\\b.bmp"},
        {u"\\", u"b.bmp", u"\\b.bmp"},
        {u"\\Pictures", u"\\Other\\x.bmp", u"\\Other\\x.bmp"},
        {u"\\Pictures", u"Sub/inner.bmp", u"\\Pictures\\Sub\\inner.bmp"},
        {u"\\Pictures\\Sub", u"..\\a.bmp", u"\\Pictures\\a.bmp"},
        {u"\\Pictures", u"..\\..\\..\\a.bmp", u"\\a.bmp"},
        {u"\\Pictures", u".\\\\a.bmp", u"\\Pictures\\a.bmp"},
        {u"\\Pictures", u"..", u"\\"},
    };
    // Each .. drops one folder and has no effect at the root: from \Pictures the first of three
    // uses up the single folder, and the result is \a.bmp.
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.folder, c.text), c.path);
    EXPECT_EQ(ParentFolder(u"\\Pictures\\Sub"), u"\\Pictures");
    EXPECT_EQ(ParentFolder(u"\\Pictures"), u"\\");
    EXPECT_EQ(ParentFolder(u"\\"), u"\\");
}

class StoredPaths : public DeviceTest {};

TEST_F(StoredPaths, AreSpelledAsTheDeviceStoresThem) {
    WriteHostFile("Pictures/Sub/Inner.BMP", "i");
    EXPECT_EQ(StoredSpelling(u"\\pictures\\SUB"), u"\\Pictures\\Sub");
    EXPECT_EQ(StoredSpelling(u"\\PICTURES\\sub\\inner.bmp"), u"\\Pictures\\Sub\\Inner.BMP");
    // A part that is not stored keeps the spelling it was given, while the existing folder before
    // it is still corrected.
    EXPECT_EQ(StoredSpelling(u"\\pictures\\new folder"), u"\\Pictures\\new folder");
    EXPECT_EQ(StoredSpelling(u"\\"), u"\\");
}

// A name that ends in a dot gets no default extension and loses the dot.
TEST(DevicePaths, TheDefaultExtensionOnlyForANameWithoutOne) {
    struct Case {
        const char16_t* name;
        const char16_t* defExt;
        const char16_t* result;
    } cases[] = {
        {u"report", u"txt", u"report.txt"},
        {u"report", u".txt", u"report.txt"},
        {u"report.doc", u"txt", u"report.doc"},
        {u"report.", u"txt", u"report"},
        {u"report", nullptr, u"report"},
        {u"report", u"", u"report"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.name, c.defExt), c.result);
}

}  // namespace
