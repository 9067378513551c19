// The icon theme lookup on a theme folder of the test's own: the index's
// folder list and sizes are followed, a larger icon is scaled down to 16,
// scalable folders are passed over, and the theme's icon cache (as the
// host's cache tool writes it) is believed while it is current.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "gdi/icon_theme.h"
#include "gdi/system_image_list.h"
#include "gdi_helpers.h"
#include "scoped_env.h"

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
        themeDir = theme;
        WritePng(theme + "/48x48/apps/orbilo-test-large.png", 48);
        WritePng(theme + "/scalable/apps/orbilo-test-scalable.png", 16);
        dataDirs = std::make_unique<ScopedEnv>("XDG_DATA_DIRS", base);
        ForgetIconThemes();
    }
    void TearDown() override {
        dataDirs.reset();
        ForgetIconThemes();
        DeviceTest::TearDown();
    }
    std::string base, themeDir;
    std::unique_ptr<ScopedEnv> dataDirs;
};

// The theme folder's times set `ahead` seconds from now (the cache tool
// compares whole seconds).
void SetTimes(const std::string& path, int ahead) {
    timeval now;
    gettimeofday(&now, nullptr);
    timeval times[2] = {{now.tv_sec + ahead, 0}, {now.tv_sec + ahead, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

// Makes the theme's icon-theme.cache with the host's cache tool.
void MakeIconCache(const std::string& theme) {
    ASSERT_EQ(RunProgram({"/usr/bin/gtk-update-icon-cache", "--force", "--quiet", theme}), 0);
    SetTimes(theme + "/icon-theme.cache", 0);
    SetTimes(theme, -10);
}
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

TEST_F(IconTheme, ACurrentIconCacheIsBelievedAndAStaleOrDamagedOneIsNot) {
    MakeIconCache(themeDir);
    // Added after the cache was made: the theme's folder did not change, so
    // the cache is current and tells that the name is not in the theme.
    WritePng(themeDir + "/48x48/apps/orbilo-test-later.png", 48);
    EXPECT_NE(FindThemeIcon("orbilo-test-large", 16), "");
    EXPECT_EQ(FindThemeIcon("orbilo-test-later", 16), "");
    EXPECT_EQ(FindThemeIcon("orbilo-test-missing", 16), "");

    std::string cachePath = themeDir + "/icon-theme.cache";
    std::ifstream in(cachePath, std::ios::binary);
    const std::string cache((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(cache.size(), 12u);
    struct Case {
        const char* what;
        std::string bytes;
        int folderAhead;  // the theme folder's time against the cache's
    };
    std::string otherVersion = cache;
    otherVersion[1] = 2;
    std::string badTable = cache;
    badTable[4] = badTable[5] = char(0x7F);
    const Case cases[] = {
        {"stale", cache, 5},
        {"cut short in the header", cache.substr(0, 6), 0},
        {"cut short in the middle", cache.substr(0, cache.size() / 2), 0},
        {"of another version", otherVersion, 0},
        {"with its hash table out of the file", badTable, 0},
    };
    for (const Case& c : cases) {
        std::ofstream(cachePath, std::ios::binary | std::ios::trunc) << c.bytes;
        SetTimes(cachePath, 0);
        SetTimes(themeDir, c.folderAhead ? c.folderAhead : -10);
        ForgetIconThemes();
        EXPECT_NE(FindThemeIcon("orbilo-test-later", 16), "") << "a cache " << c.what;
        EXPECT_NE(FindThemeIcon("orbilo-test-large", 16), "") << "a cache " << c.what;
    }
}
