// wsprintfW's fields as the device formats them, its limit, and the string
// functions' handling of null pointers and short buffers.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>

#include "conformance.h"

namespace {

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

WCHAR g_out[1024];

}  // namespace

TEST(StringsConformance, FormatsEachFieldAsTheDeviceDoes) {
    // Each call has its own argument types, so each case is one call.
    struct Case {
        const char16_t* expected;
        int (*format)();
    } cases[] = {
        {u"-000000001", [] { return wsprintfW(g_out, u"%010ld", LONG(-1)); }},
        {u"-1", [] { return wsprintfW(g_out, u"%ld", LONG(-1)); }},
        {u"-7", [] { return wsprintfW(g_out, u"%li", LONG(-7)); }},
        {u"4294967295", [] { return wsprintfW(g_out, u"%lu", ULONG(0xFFFFFFFF)); }},
        {u"ffffffff", [] { return wsprintfW(g_out, u"%lx", ULONG(0xFFFFFFFF)); }},
        {u"DEADBEEF", [] { return wsprintfW(g_out, u"%lX", ULONG(0xDEADBEEF)); }},
        {u"-9223372036854775807", [] { return wsprintfW(g_out, u"%I64d", int64_t(-9223372036854775807LL)); }},
        {u"18446744073709551615", [] { return wsprintfW(g_out, u"%I64u", ~uint64_t(0)); }},
        {u"123456789abcdef0", [] { return wsprintfW(g_out, u"%I64x", uint64_t(0x123456789abcdef0ull)); }},
        {u"-5|ffffffff", [] { return wsprintfW(g_out, u"%I32d|%I32x", int32_t(-5), uint32_t(0xFFFFFFFF)); }},
        {u"-3|ffffffffffffffff", [] { return wsprintfW(g_out, u"%Id|%Ix", intptr_t(-3), ~uintptr_t(0)); }},
        {u"00000000DEADBEEF", [] { return wsprintfW(g_out, u"%p", reinterpret_cast<void*>(uintptr_t(0xDEADBEEF))); }},
        {u"-1|65535", [] { return wsprintfW(g_out, u"%hd|%hu", 0xFFFF, 0xFFFF); }},
        {u"42|-42|00042|  42|42  |+", [] { return wsprintfW(g_out, u"%d|%i|%05d|%4d|%-4d|+", 42, -42, 42, 42, 42); }},
        {u"-0042|  -42|0042", [] { return wsprintfW(g_out, u"%05d|%5d|%.4d", -42, -42, 42); }},
        {u"ff|FF|0xff|0XFF|0|000f", [] { return wsprintfW(g_out, u"%x|%X|%#x|%#X|%#x|%04x", 255u, 255u, 255u, 255u, 0u, 15u); }},
        {u"4294967295|-2147483648", [] { return wsprintfW(g_out, u"%u|%d", 0xFFFFFFFFu, INT32_MIN); }},
        {u"ab|  ab|ab  |a|(null)", [] { return wsprintfW(g_out, u"%s|%4s|%-4s|%.1s|%s", u"ab", u"ab", u"ab", u"ab", (LPCWSTR)nullptr); }},
        {u"k\u00e9|k\u00e9|wide|wide", [] { return wsprintfW(g_out, u"%S|%hs|%ls|%lS", "k\xc3\xa9", "k\xc3\xa9", u"wide", u"wide"); }},
        {u"x|y|z| x", [] { return wsprintfW(g_out, u"%c|%C|%lc|%2c", u'x', 'y', u'z', u'x'); }},
        // '%' before anything that is not a field copies that character
        {u"100%|q|", [] { return wsprintfW(g_out, u"100%%|%q|%"); }},
    };
    for (const Case& c : cases) {
        g_out[0] = u'?';
        int length = c.format();
        EXPECT_EQ(std::u16string(g_out), c.expected) << Narrow(c.expected);
        EXPECT_EQ(length, int(std::u16string(c.expected).size())) << Narrow(c.expected);
    }
}

TEST(StringsConformance, FormatsAtMostTheDevicesLimit) {
    std::u16string big(3000, u'x');
    struct Case {
        const char16_t* format;
        int length;
    } cases[] = {{u"%s", 1023}, {u"ab%s", 1023}, {u"%2000s", 1023}, {u"%.10s", 10}};
    for (const Case& c : cases) {
        g_out[1023] = u'?';
        EXPECT_EQ(wsprintfW(g_out, c.format, big.c_str()), c.length) << Narrow(c.format);
        EXPECT_EQ(g_out[c.length], 0) << Narrow(c.format);
    }
    // A width far beyond the limit ends at it too.
    EXPECT_EQ(wsprintfW(g_out, u"%99999999999d", 1), 1023);
}

TEST(StringsConformance, StringFunctionsTakeNullAndShortBuffers) {
    WCHAR buf[8];
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrlenW(u""), 0);
    EXPECT_EQ(lstrlenW(u"abc"), 3);
    struct Case {
        const char16_t* source;
        int count;
        const char16_t* expected;
    } copies[] = {
        {u"abcdef", 4, u"abc"}, {u"ab", 4, u"ab"}, {u"abc", 1, u""}, {nullptr, 4, u""},
    };
    for (const Case& c : copies) {
        buf[0] = u'?';
        EXPECT_EQ(lstrcpynW(buf, c.source, c.count), buf);
        EXPECT_EQ(std::u16string(buf), c.expected);
    }
    EXPECT_EQ(std::u16string(lstrcatW(lstrcpyW(buf, u"ab"), u"cd")), u"abcd");
    EXPECT_EQ(lstrcmpW(u"a", u"a"), 0);
    EXPECT_LT(lstrcmpW(u"a", u"b"), 0);
    EXPECT_EQ(lstrcmpiW(u"ABC", u"abc"), 0);
    EXPECT_EQ(lstrcmpW(u"\u00c1", u"A\u0301"), 0);  // one letter, two spellings
}

TEST(StringsConformance, WordSortPlacesTheMarksTheDeviceKnows) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int sign;  // of lstrcmpW(a, b)
    } cases[] = {
        {u"Notes", u"No\u200btes", 0},            // a zero-width space is not there
        {u"\u200b", u"", 0},
        {u"a\u2010b", u"a\u2013b", -1},           // a hyphen before an en dash
        {u"\u2010x", u"\u2013x", -1},
        {u"it\u2019s", u"Item 02", -1},           // the typographic apostrophe is punctuation
        {u"it\u2019s", u"it0", -1},
        {u"it\u2019s", u"it's", -1},
        {u"it s", u"it\u2019s", -1},
        {u"\u3042", u"\U0001F600", -1},           // kana before emoji
        {u"\u30a2", u"\U0001F4C1", -1},
        {u"z", u"\U0001F600", -1},
    };
    for (const Case& c : cases) {
        auto [order, error] = Seeded([&] { return lstrcmpW(c.a, c.b); });
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << Narrow(c.a) << " / " << Narrow(c.b);
        EXPECT_EQ(error, kSeededError);
        EXPECT_EQ(lstrcmpW(c.b, c.a), -order) << Narrow(c.a) << " / " << Narrow(c.b);
    }
}
