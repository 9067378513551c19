// The device's string functions, the conversion at the UTF-8 edge and the
// local heap with its failure switch.
#include <gtest/gtest.h>

#include "device.h"
#include "kernel/heap.h"
#include "kernel/text.h"

TEST(Strings, CopyNTerminatesAndCuts) {
    WCHAR buf[4];
    lstrcpynW(buf, u"abcdef", 4);
    EXPECT_EQ(std::u16string(buf), u"abc");
    lstrcpynW(buf, u"ab", 4);
    EXPECT_EQ(std::u16string(buf), u"ab");
}

TEST(Strings, FormatsLikeTheDevice) {
    struct Case {
        const char16_t* expected;
        int length;
    };
    WCHAR buf[1024];
    EXPECT_EQ(wsprintfW(buf, u"%s\\%s", u"\\Windows", u"a.lnk"), 14);
    EXPECT_EQ(std::u16string(buf), u"\\Windows\\a.lnk");
    wsprintfW(buf, u"%d|%05d|%x|%S|%%", -42, 42, 255u, "k\xc3\xa9");
    EXPECT_EQ(std::u16string(buf), u"-42|00042|ff|k\u00e9|%");
    // The output never passes the device's limit of 1024 characters.
    std::u16string big(3000, u'x');
    EXPECT_EQ(wsprintfW(buf, u"%s", big.c_str()), 1023);
    EXPECT_EQ(buf[1023], 0);
}

TEST(Text, Utf8RoundTripAndBadInput) {
    std::u16string wide = u"Za\u017e\U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(wide)), wide);
    EXPECT_EQ(FromUtf8("a\xff" "b"), u"a\uFFFDb");
    EXPECT_EQ(FromUtf8("\xc0\xaf"), u"\uFFFD\uFFFD");  // overlong form refused
    const char16_t lone[] = {0xD800, u'x', 0};
    EXPECT_EQ(ToUtf8(lone), "\xef\xbf\xbdx");
}

TEST(Heap, ZeroInitAndInjectedFailure) {
    auto* p = static_cast<unsigned char*>(LocalAlloc(LMEM_ZEROINIT, 64));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
    EXPECT_EQ(LocalSize(p), 64u);
    EXPECT_EQ(LocalFree(p), nullptr);

    HeapFailAfter(1, 1);
    void* first = LocalAlloc(LPTR, 8);
    void* second = LocalAlloc(LPTR, 8);
    void* third = LocalAlloc(LPTR, 8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_NE(third, nullptr);
    LocalFree(first);
    LocalFree(third);
}
