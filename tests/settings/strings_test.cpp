// Owned strings: the copy, the fallback and the release rule.
#include <gtest/gtest.h>

#include <string>

#include "allocation_failures.h"
#include "appstate.h"
#include "device_fixture.h"

using OwnedStrings = DeviceTest;

TEST_F(OwnedStrings, DuplicateCopiesWithTerminatorAndNullGivesANewEmptyString) {
    struct Case {
        const char16_t* text;
        std::u16string expected;
    } cases[] = {{u"Orbilo", u"Orbilo"}, {u"", u""}, {nullptr, u""}};
    for (const Case& c : cases) {
        long before = LiveAllocations();
        LPWSTR copy = DuplicateString(c.text);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, c.text);
        EXPECT_NE(copy, EmptyString);
        EXPECT_EQ(std::u16string(copy), c.expected);
        EXPECT_EQ(LiveAllocations(), before + 1);
        LocalFree(copy);
    }
}

TEST_F(OwnedStrings, FallbackOnlyWhenTheAllocationFails) {
    LPWSTR copy = DuplicateStringOr(u"Title", EmptyString);
    EXPECT_NE(copy, EmptyString);
    EXPECT_EQ(std::u16string(copy), u"Title");
    FreeAppString(&copy);

    FailAllocations(0);
    EXPECT_EQ(DuplicateString(u"Title"), nullptr);
    FailAllocations(0);
    EXPECT_EQ(DuplicateStringOr(u"Title", EmptyString), EmptyString);
}

TEST_F(OwnedStrings, FreeAppStringNeverFreesTheEmptyStringAndToleratesNull) {
    long before = LiveAllocations();
    LPWSTR field = EmptyString;
    FreeAppString(&field);
    EXPECT_EQ(field, nullptr);
    FreeAppString(&field);  // twice is harmless
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(EmptyString[0], 0);

    field = DuplicateString(u"owned");
    FreeAppString(&field);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(LiveAllocations(), before);
}
