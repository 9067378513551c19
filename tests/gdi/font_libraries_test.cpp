// fontconfig and FreeType come into a program with its first font, not with
// the program itself: a program's start does not wait for their loading.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "device.h"
#include "gdi/fonts.h"
#include "gdi_helpers.h"

namespace {

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + library) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(FontLibraries, AreOpenedWithTheFirstFont) {
    if (CachedFontFaces() > 0) GTEST_SKIP() << "fonts were used earlier in this process";
    Canvas canvas(64, 16);
    EXPECT_FALSE(Mapped("libfontconfig.so"));
    EXPECT_FALSE(Mapped("libfreetype.so"));
    SIZE size = {};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, u"Notes", 5, &size));
    EXPECT_GT(size.cx, 0);
    EXPECT_TRUE(Mapped("libfontconfig.so"));
    EXPECT_TRUE(Mapped("libfreetype.so"));
}
