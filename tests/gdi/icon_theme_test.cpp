// The icon theme lookup on a theme folder of the test's own: the index's
// folder list and sizes are followed, a larger icon is scaled down to 16,
// and scalable folders are passed over.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "gdi/icon_theme.h"
#include "gdi/system_image_list.h"
#include "gdi_helpers.h"

namespace {
// A square PNG: red inside, fully transparent in a border of a quarter.
void WritePng(const std::string& path, int size) {
    std::vector<uint32_t> argb(size_t(size) * size, 0);
    for (int y = size / 4; y < size - size / 4; ++y)
        for (int x = size / 4; x < size - size / 4; ++x) argb[size_t(y) * size + x] = 0xFFFF0000u;
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_BGRA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, argb.data(), 0, nullptr));
}

class IconTheme : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        base = DeviceDir() + "/share";
        std::string theme = base + "/icons/hicolor";
        std::filesystem::create_directories(theme + "/48x48/apps");
        std::filesystem::create_directories(theme + "/scalable/apps");
        std::ofstream(theme + "/index.theme")
            << "[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps,48x48/apps\n\n"
               "[scalable/apps]\nSize=16\nType=Scalable\n\n[48x48/apps]\nSize=48\nType=Fixed\n";
        WritePng(theme + "/48x48/apps/orbilo-test-large.png", 48);
        WritePng(theme + "/scalable/apps/orbilo-test-scalable.png", 16);
        const char* old = getenv("XDG_DATA_DIRS");
        saved = old ? old : "";
        hadOld = old != nullptr;
        setenv("XDG_DATA_DIRS", base.c_str(), 1);
        ForgetIconThemes();
    }
    void TearDown() override {
        if (hadOld) setenv("XDG_DATA_DIRS", saved.c_str(), 1);
        else unsetenv("XDG_DATA_DIRS");
        ForgetIconThemes();
        DeviceTest::TearDown();
    }
    std::string base, saved;
    bool hadOld = false;
};
}  // namespace

TEST_F(IconTheme, LargerIconsAreScaledDownAndScalableFoldersSkipped) {
    EXPECT_NE(FindThemeIcon("orbilo-test-large", 16), "");
    EXPECT_EQ(FindThemeIcon("orbilo-test-scalable", 16), "");
    EXPECT_EQ(FindThemeIcon("../48x48/apps/orbilo-test-large", 16), "");  // a name is not a path

    const char* large[] = {"orbilo-test-large"};
    const char* generic[] = {"orbilo-test-scalable"};
    int index = SystemImageListIndex(large, 1);
    EXPECT_NE(index, SystemImageListIndex(generic, 1));
    Canvas c(16, 16, RGB(0, 0, 255));
    ASSERT_TRUE(ImageList_Draw(SystemImageList(), index, c.dc, 0, 0, ILD_TRANSPARENT));
    RECT ink = InkBox(c, RGB(0, 0, 255));
    EXPECT_EQ(ink.left, 4);  // the 48-pixel picture's border, shrunk to a third
    EXPECT_EQ(ink.top, 4);
    EXPECT_EQ(ink.right, 12);
    EXPECT_EQ(ink.bottom, 12);
    EXPECT_EQ(c.At(8, 8), RGB(255, 0, 0));
}
