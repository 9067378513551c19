// Icons from icon group resources, the launcher's own icon at 16 x 16, and
// image lists: the shell's system list from the icon theme and lists that
// programs fill, drawn transparently over a background.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device.h"
#include "gdi/system_image_list.h"
#include "gdi_helpers.h"
#include "kernel/modules.h"

namespace {
// A file that cannot be opened gives an empty string, so the caller has to check for that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An icon group naming one image per size.
std::string GroupOf(const std::vector<std::pair<int, WORD>>& sizesAndIds) {
    // Reserved word, then type 1 for icons. The length is passed because the literal contains zero
    // bytes, which would otherwise end it.
    std::string g("\0\0\1\0", 4);
    g += char(sizesAndIds.size());
    g += '\0';
    for (auto [size, id] : sizesAndIds) {
        g += char(size);
        g += char(size);
        // No colour count, a reserved byte, one plane and 0x20 = 32 bits per pixel.
        g += std::string("\0\0\1\0\x20\0", 6);
        // The image's byte size is left at zero; the id after it names the image resource.
        g += std::string("\0\0\0\0", 4);
        g += char(id & 0xFF);
        g += char(id >> 8);
    }
    return g;
}
}  // namespace

TEST(Icons, GroupPicksTheSizeAndKeepsAlpha) {
    // 16 x 16: opaque red left half, transparent right half; 32 x 32: blue.
    std::vector<uint32_t> small(16 * 16), large(32 * 32, 0xFF0000FFu);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) small[size_t(y) * 16 + x] = x < 8 ? 0xFFFF0000u : 0x00000000u;
    ResBuilder res;
    res.Add(3, 1, MakeIconImage(16, small));
    res.Add(3, 2, MakeIconImage(32, large));
    // Type 3 is a single icon image and type 14 a group. The 32-pixel image is listed first, so
    // taking the first entry would not pass for choosing by size.
    res.Add(14, 50, GroupOf({{32, 2}, {16, 1}}));
    res.Install();
    HINSTANCE self = GetModuleHandleW(nullptr);

    HICON icon = static_cast<HICON>(LoadImageW(self, MAKEINTRESOURCEW(50), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr);
    SIZE size{};
    ASSERT_TRUE(GetIconSize(icon, &size));
    EXPECT_EQ(size.cx, 16);
    Canvas c(20, 20, RGB(0, 255, 0));
    // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size, so it covers 2 to 17
    // both ways. Canvas column 12 is then icon column 10, in the transparent half.
    EXPECT_TRUE(DrawIconEx(c.dc, 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(c.At(12, 2), RGB(0, 255, 0));  // transparent half shows the background
    // Into an image list of another size: scaled, and the alpha kept.
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 1);
    // The list holds two images, so index 5 names nothing to replace and the call has to fail.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 5, icon), -1);
    c.Fill(RGB(0, 255, 0));
    ImageList_Draw(list, 1, c.dc, 0, 0, ILD_TRANSPARENT);
    // Scaled to 8 x 8, the red half covers columns 0 to 3 and the transparent half 4 to 7; column
    // 9 lies outside the image and must stay untouched.
    EXPECT_EQ(c.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(c.At(6, 1), RGB(0, 255, 0));
    EXPECT_EQ(c.At(9, 1), RGB(0, 255, 0));
    ImageList_Destroy(list);
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is gone after the first call, so a second one must report failure.
    EXPECT_FALSE(DestroyIcon(icon));

    // LoadIconW takes no size and asks for the standard one. Blue at (10, 10) shows that the large
    // image was chosen, since the small one is transparent there.
    HICON big = LoadIconW(self, MAKEINTRESOURCEW(50));
    ASSERT_NE(big, nullptr);
    c.Fill(RGB(0, 255, 0));
    DrawIcon(c.dc, 0, 0, big);
    EXPECT_EQ(c.At(10, 10), RGB(0, 0, 255));
    DestroyIcon(big);
    // A size the group lacks: the nearest larger image, scaled.
    HICON odd = static_cast<HICON>(LoadImageW(self, MAKEINTRESOURCEW(50), IMAGE_ICON, 24, 24, 0));
    ASSERT_NE(odd, nullptr);
    GetIconSize(odd, &size);
    EXPECT_EQ(size.cx, 24);
    DestroyIcon(odd);
    EXPECT_EQ(LoadImageW(self, MAKEINTRESOURCEW(51), IMAGE_ICON, 16, 16, 0), nullptr);
}

TEST(Icons, TheLaunchersOwnResources) {
    // Static because the resources are used in place and later tests may still look things up in
    // them.
    static std::string res = ReadFile(KIVRA_RES_FILE);
    ASSERT_FALSE(res.empty());
    ASSERT_TRUE(SetProgramResources(res.data(), res.size()));
    HINSTANCE self = GetModuleHandleW(nullptr);
    HICON icon = static_cast<HICON>(LoadImageW(self, MAKEINTRESOURCEW(101), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr);
    // Its AND mask: where it is set, each background shows through.
    Canvas onGreen(16, 16, RGB(0, 255, 0)), onBlue(16, 16, RGB(0, 0, 255));
    DrawIconEx(onGreen.dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    DrawIconEx(onBlue.dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    int seeThrough = 0, opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Two backgrounds tell the cases apart: a see-through pixel keeps each canvas's own
            // colour, an opaque one looks the same on both. A blended pixel would count as
            // neither, so the sum of 256 = 16 * 16 below shows that the mask is strictly on or
            // off.
            if (onGreen.At(x, y) == RGB(0, 255, 0) && onBlue.At(x, y) == RGB(0, 0, 255)) ++seeThrough;
            else if (onGreen.At(x, y) == onBlue.At(x, y)) ++opaque;
        }
    EXPECT_GT(seeThrough, 16);
    EXPECT_GT(opaque, 16);
    EXPECT_EQ(seeThrough + opaque, 256);
    DestroyIcon(icon);
    HBITMAP button = LoadBitmapW(self, MAKEINTRESOURCEW(102));
    ASSERT_NE(button, nullptr);
    BITMAP bm{};
    GetObjectW(button, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 25);
    EXPECT_EQ(bm.bmHeight, 26);
    DeleteObject(button);
}

TEST(SystemImageList, IndexesAreStablePerNameAndUnknownNamesShareTheGenericIcon) {
    HIMAGELIST list = SystemImageList();
    ASSERT_NE(list, nullptr);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    const char* folder[] = {"folder"};
    const char* text[] = {"text-x-generic"};
    // Names are tried in order: the first has no icon, so the index has to come from the second.
    const char* exe[] = {"no-such-icon-anywhere", "application-x-executable"};
    const char* unknown[] = {"no-such-icon-anywhere"};
    const char* unknown2[] = {"another-missing-one"};
    int f = SystemImageListIndex(folder, 1);
    int t = SystemImageListIndex(text, 1);
    int e = SystemImageListIndex(exe, 2);
    // Taken once all three icons are loaded, so that asking for them again can be seen to add
    // nothing.
    int count = ImageList_GetImageCount(list);
    EXPECT_NE(f, t);
    EXPECT_NE(f, e);
    EXPECT_EQ(SystemImageListIndex(folder, 1), f);
    EXPECT_EQ(SystemImageListIndex(exe, 2), e);
    EXPECT_EQ(ImageList_GetImageCount(list), count);  // nothing loaded twice
    int u = SystemImageListIndex(unknown, 1);
    // A different unknown name, and no names at all, must end at the same generic image instead of
    // each adding one.
    EXPECT_EQ(SystemImageListIndex(unknown2, 1), u);
    EXPECT_EQ(SystemImageListIndex(nullptr, 0), u);
    EXPECT_GE(u, 0);
    EXPECT_LT(u, ImageList_GetImageCount(list));
    // Programs share this list, so destroying it is refused and the next call returns the same
    // handle.
    EXPECT_FALSE(ImageList_Destroy(list));  // the shell's list stays
    EXPECT_EQ(SystemImageList(), list);
}

TEST(SystemImageList, DrawsTransparentlyOverTheBackground) {
    const char* folder[] = {"folder"};
    int index = SystemImageListIndex(folder, 1);
    const COLORREF white = RGB(255, 255, 255), navy = RGB(0, 0, 128);
    Canvas onWhite(24, 20, white), onNavy(24, 20, navy);
    ASSERT_TRUE(ImageList_Draw(SystemImageList(), index, onWhite.dc, 3, 1, ILD_TRANSPARENT));
    ASSERT_TRUE(ImageList_Draw(SystemImageList(), index, onNavy.dc, 3, 1, ILD_TRANSPARENT));
    RECT ink = InkBox(onWhite, white);
    EXPECT_GE(ink.left, 3);
    EXPECT_GE(ink.top, 1);
    // Drawn at (3, 1) with 16 x 16 pixels, the icon may reach 3 + 16 = 19 and 1 + 16 = 17, both
    // exclusive.
    EXPECT_LE(ink.right, 19);
    EXPECT_LE(ink.bottom, 17);
    EXPECT_GT(ink.right - ink.left, 8);
    // Where the icon is see-through each background shows; where it is
    // opaque both look the same.
    int seeThrough = 0, opaque = 0;
    for (int y = 1; y < 17; ++y)
        for (int x = 3; x < 19; ++x) {
            // White on the white canvas is taken as see-through, so this relies on the folder icon
            // having no opaque white pixels. Partly transparent ones fall into neither count,
            // which is why no total is checked here.
            if (onWhite.At(x, y) == white) {
                EXPECT_EQ(onNavy.At(x, y), navy) << x << "," << y;
                ++seeThrough;
            } else if (onWhite.At(x, y) == onNavy.At(x, y)) {
                ++opaque;
            }
        }
    EXPECT_GT(seeThrough, 0);
    EXPECT_GT(opaque, 0);
    Canvas c(4, 4);
    // An index far past the end must fail instead of drawing something.
    EXPECT_FALSE(ImageList_Draw(SystemImageList(), 100000, c.dc, 0, 0, ILD_TRANSPARENT));
}

TEST(ImageList, AddWithMaskOrColourKeyAndDrawNormal) {
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 4, 4);
    ASSERT_NE(list, nullptr);
    Canvas strip(4, 2, RGB(255, 0, 0));  // two images of 2 x 2
    SetPixel(strip.dc, 0, 0, RGB(255, 0, 255));
    // Column 3 of the strip is column 1 of the second image, so each of the two images has one
    // key-coloured pixel.
    SetPixel(strip.dc, 3, 1, RGB(255, 0, 255));
    // The strip is cut by the list's image width, 4 / 2 = 2 images, and the result is the index of
    // the first one added. The masked add below therefore returns 2 and brings the count to 4.
    EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    Canvas mask(4, 2, RGB(0, 0, 0));
    // White in a mask means transparent. The strip is red at (1, 1), so the blue found there later
    // can only come from the mask.
    SetPixel(mask.dc, 1, 1, RGB(255, 255, 255));
    EXPECT_EQ(ImageList_Add(list, strip.bitmap, mask.bitmap), 2);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);

    Canvas c(2, 2, RGB(0, 0, 255));
    ImageList_Draw(list, 0, c.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(c.At(1, 0), RGB(255, 0, 0));
    c.Fill(RGB(0, 0, 255));
    ImageList_Draw(list, 2, c.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.At(1, 1), RGB(0, 0, 255));  // white in the mask
    EXPECT_EQ(c.At(0, 1), RGB(255, 0, 0));
    // ILD_NORMAL with a background colour fills behind the image.
    ImageList_SetBkColor(list, RGB(0, 255, 0));
    c.Fill(RGB(0, 0, 255));
    // Pixel (0, 0) of image 0 is transparent by its colour key. With a background colour set it
    // shows the list's green, where the transparent draw above left the canvas's blue.
    ImageList_Draw(list, 0, c.dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(c.At(0, 0), RGB(0, 255, 0));
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed list counts as having no images.
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
}
