// BMP decoding: every depth, both row orders, bitfields, through files on
// the device and bitmap resources; damaged files refused without a crash.
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "gdi/bmp_decode.h"
#include "gdi_helpers.h"

namespace {
// 5 x 3 (odd width, so rows need padding) in four colours that every depth holds.
const int kW = 5, kH = 3;
const std::vector<COLORREF> kPixels = {
    RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0),
    RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
    RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0),
};
const std::vector<COLORREF> kTwoColours = {
    RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0),
    RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),
};

struct Variant {
    int bpp;
    bool topDown;
    bool bitfields;
    const char* name;
};
const Variant kVariants[] = {
    {1, false, false, "1 bit"},          {1, true, false, "1 bit top-down"},
    {4, false, false, "4 bits"},         {4, true, false, "4 bits top-down"},
    {8, false, false, "8 bits"},         {8, true, false, "8 bits top-down"},
    {16, false, false, "16 bits 5-5-5"}, {16, true, true, "16 bits 5-6-5 top-down"},
    {16, false, true, "16 bits 5-6-5"},  {24, false, false, "24 bits"},
    {24, true, false, "24 bits top-down"}, {32, false, false, "32 bits"},
    {32, true, false, "32 bits top-down"},
};

void ExpectPixels(HBITMAP bitmap, const std::vector<COLORREF>& expected) {
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, kW);
    EXPECT_EQ(bm.bmHeight, kH);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) EXPECT_EQ(GetPixel(dc, x, y), expected[size_t(y) * kW + x]) << x << "," << y;
    SelectObject(dc, old);
    DeleteDC(dc);
}

class BmpFiles : public DeviceTest {};
}  // namespace

TEST_F(BmpFiles, EveryDepthAndRowOrderDecodesToTheRightPixels) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        const std::vector<COLORREF>& pixels = v.bpp == 1 ? kTwoColours : kPixels;
        WriteHostFile("pic.bmp", MakeBmp(v.bpp, v.topDown, kW, kH, pixels, v.bitfields));
        HBITMAP bitmap = SHLoadDIBitmap(u"\\pic.bmp");
        ExpectPixels(bitmap, pixels);
        DeleteObject(bitmap);
        HANDLE image = LoadImageW(nullptr, u"\\pic.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        ExpectPixels(static_cast<HBITMAP>(image), pixels);
        DeleteObject(image);
    }
}

TEST_F(BmpFiles, RunLengthCodedFilesDecodeAndTruncatedOnesDoNot) {
    for (int bpp : {8, 4}) {
        SCOPED_TRACE(bpp);
        std::string bmp = MakeRleBmp(bpp, kW, kH, kPixels);
        WriteHostFile("rle.bmp", bmp);
        HBITMAP bitmap = SHLoadDIBitmap(u"\\rle.bmp");
        ExpectPixels(bitmap, kPixels);
        DeleteObject(bitmap);
        DecodedImage image;
        // Cut anywhere before the last row is ended: refused.
        for (size_t n = 0; n + 2 < bmp.size(); ++n)
            EXPECT_FALSE(DecodeBmpFile(reinterpret_cast<const uint8_t*>(bmp.data()), n, &image)) << n;
    }
}

TEST_F(BmpFiles, MissingAndNonBmpFilesGiveNone) {
    EXPECT_EQ(SHLoadDIBitmap(u"\\absent.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(nullptr), nullptr);
    std::string bmp = MakeBmp(24, false, kW, kH, kPixels);
    std::string notBm = bmp;
    notBm[0] = 'X';
    WriteHostFile("x.bmp", notBm);
    EXPECT_EQ(SHLoadDIBitmap(u"\\x.bmp"), nullptr);
    WriteHostFile("empty.bmp", "");
    EXPECT_EQ(SHLoadDIBitmap(u"\\empty.bmp"), nullptr);
}

TEST(BmpDecode, EveryTruncationIsRefused) {
    for (int bpp : {1, 8, 24}) {
        std::string bmp = MakeBmp(bpp, false, kW, kH, bpp == 1 ? kTwoColours : kPixels);
        DecodedImage image;
        ASSERT_TRUE(DecodeBmpFile(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), &image));
        for (size_t n = 0; n < bmp.size(); ++n) {
            std::vector<uint8_t> cut(bmp.begin(), bmp.begin() + ptrdiff_t(n));
            EXPECT_FALSE(DecodeBmpFile(cut.data(), cut.size(), &image)) << bpp << " bits cut at " << n;
        }
    }
}

TEST(BmpDecode, BadHeadersAreRefused) {
    struct Case {
        size_t offset;
        uint32_t value;
        int bytes;
        const char* what;
    } cases[] = {
        {18, 0, 4, "zero width"},
        {18, 0x80000000u, 4, "negative width"},
        {22, 0, 4, "zero height"},
        {22, 100000, 4, "huge height"},
        {26, 2, 2, "two planes"},
        {28, 7, 2, "7 bits per pixel"},
        {30, 2, 4, "RLE4 in an 8-bit file"},
        {30, 9, 4, "unknown compression"},
        {10, 0xFFFFFF00u, 4, "pixels beyond the end"},
        {14, 8, 4, "short info header"},
        {46, 0x10000, 4, "palette larger than the file"},
        {46, 257, 4, "more colours than 8 bits can index"},
        {46, 200, 4, "palette running into the pixels"},
    };
    for (const Case& c : cases) {
        std::string bmp = MakeBmp(8, false, kW, kH, kPixels);
        for (int i = 0; i < c.bytes; ++i) bmp[c.offset + size_t(i)] = char((c.value >> (8 * i)) & 0xFF);
        DecodedImage image;
        EXPECT_FALSE(DecodeBmpFile(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), &image)) << c.what;
    }
}

namespace {
// A run-length coded file of the given size whose stream is only `stream`.
std::string RleWithStream(int bpp, uint32_t width, uint32_t height, const std::string& stream) {
    std::string bmp = MakeRleBmp(bpp, kW, kH, kPixels);
    uint32_t offBits;
    memcpy(&offBits, &bmp[10], 4);
    bmp.resize(offBits);
    memcpy(&bmp[18], &width, 4);
    memcpy(&bmp[22], &height, 4);
    return bmp + stream;
}
}  // namespace

TEST(BmpDecode, PicturesAreBoundedByAPixelCeilingWhateverTheirStream) {
    const std::string endMark("\0\1", 2);
    struct Case {
        int bpp;
        uint32_t width, height;
        bool decodes;
        const char* what;
    } cases[] = {
        {8, 16384, 16384, false, "RLE8 at the largest side"},
        {4, 16384, 16384, false, "RLE4 at the largest side"},
        {8, 2049, 2048, false, "just past the ceiling"},
        {8, 16384, 256, true, "long and flat, at the ceiling"},
        {4, 2048, 2048, true, "square, at the ceiling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bmp = RleWithStream(c.bpp, c.width, c.height, endMark);
        DecodedImage image;
        ASSERT_EQ(DecodeBmpFile(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), &image), c.decodes);
        if (!c.decodes) continue;
        // The end mark leaves every pixel at the first colour of the palette.
        EXPECT_EQ(image.width, int(c.width));
        EXPECT_EQ(image.height, int(c.height));
        ASSERT_EQ(image.argb.size(), size_t(c.width) * c.height);
        EXPECT_EQ(image.argb.front(), 0xFFFF0000u);
        EXPECT_EQ(image.argb.back(), 0xFFFF0000u);
    }
    // Uncompressed rows need bytes for every pixel, and a ceiling too.
    std::string plain = MakeBmp(1, false, 2049, 2048, std::vector<COLORREF>(2049 * 2048, RGB(0, 0, 0)));
    DecodedImage image;
    EXPECT_FALSE(DecodeBmpFile(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), &image));
}

TEST(BmpDecode, RunsAndDeltasPastTheEdgesAreClipped) {
    // A run longer than the row, a delta out of the picture, a literal past
    // the right edge: all clipped, the rows still ended.
    std::string stream = std::string("\xFF\x01", 2) + std::string("\0\0", 2) +    // row 0: all index 1
                         std::string("\0\2\xFF\x00", 4) +                           // delta right, far out
                         std::string("\0\3\x02\x02\x02\0", 6) +                   // a literal past the edge
                         std::string("\0\0", 2) + std::string("\0\2\x00\xFF", 4);  // then far below
    std::string bmp = RleWithStream(8, kW, kH, stream);
    DecodedImage image;
    ASSERT_TRUE(DecodeBmpFile(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), &image));
    ASSERT_EQ(image.argb.size(), size_t(kW) * kH);
    // Bottom row (the last of the picture) holds the second palette colour.
    for (int x = 0; x < kW; ++x) EXPECT_EQ(image.argb[size_t(kH - 1) * kW + size_t(x)], 0xFF00FF00u) << x;
    for (int x = 0; x < kW; ++x) EXPECT_EQ(image.argb[size_t(x)], 0xFFFF0000u) << x;  // top row untouched
}

TEST_F(BmpFiles, ColoursPastAShortPaletteAreBlack) {
    // Four colours stored, one declared: the other three indexes are black.
    std::string bmp = MakeBmp(8, false, kW, kH, kPixels);
    bmp[46] = 1;
    WriteHostFile("short.bmp", bmp);
    std::vector<COLORREF> expected;
    for (COLORREF c : kPixels) expected.push_back(c == kPixels[0] ? c : RGB(0, 0, 0));
    HBITMAP bitmap = SHLoadDIBitmap(u"\\short.bmp");
    ExpectPixels(bitmap, expected);
    DeleteObject(bitmap);
}

TEST(BmpDecode, RandomDamageNeverCrashes) {
    std::mt19937 random(1234);
    std::vector<COLORREF> stripes(35);
    for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = RGB(i % 3 * 100, i % 5 * 50, 7);
    for (int variant = 0; variant < 6; ++variant) {
        const std::string bmp = variant < 4 ? MakeBmp(4 << variant, variant == 2, 7, 5, stripes)
                                            : MakeRleBmp(variant == 4 ? 8 : 4, 7, 5, stripes);
        for (int round = 0; round < 400; ++round) {
            std::string damaged = bmp;
            int flips = 1 + int(random() % 6);
            for (int f = 0; f < flips; ++f) damaged[random() % damaged.size()] = char(random());
            DecodedImage image;
            if (DecodeBmpFile(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size(), &image)) {
                ASSERT_GT(image.width, 0);
                ASSERT_GT(image.height, 0);
                ASSERT_EQ(image.argb.size(), size_t(image.width) * image.height);
            }
        }
    }
}

TEST(BitmapResources, DibsWithoutFileHeaderAndTheProgramsOwnPicture) {
    ResBuilder res;
    WORD id = 200;
    for (const Variant& v : kVariants) {
        std::string file = MakeBmp(v.bpp, v.topDown, kW, kH, v.bpp == 1 ? kTwoColours : kPixels, v.bitfields);
        res.Add(2, id++, file.substr(14));  // RT_BITMAP: the file without its 14-byte header
    }
    res.Add(2, 300, std::string("\x28\0\0\0", 4));  // a damaged one
    res.Install();
    HINSTANCE self = GetModuleHandleW(nullptr);
    id = 200;
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        HBITMAP bitmap = LoadBitmapW(self, MAKEINTRESOURCEW(id++));
        ExpectPixels(bitmap, v.bpp == 1 ? kTwoColours : kPixels);
        DeleteObject(bitmap);
    }
    EXPECT_EQ(LoadBitmapW(self, MAKEINTRESOURCEW(300)), nullptr);
    EXPECT_EQ(LoadBitmapW(self, MAKEINTRESOURCEW(301)), nullptr);
    // LoadImageW of a resource bitmap at another size scales it.
    HANDLE scaled = LoadImageW(self, MAKEINTRESOURCEW(209), IMAGE_BITMAP, 10, 6, 0);
    ASSERT_NE(scaled, nullptr);
    BITMAP bm{};
    GetObjectW(scaled, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 6);
    DeleteObject(scaled);
}
