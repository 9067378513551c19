// The device clipboard through its API, shared with the host desktop: text
// put there by the device reaches host programs and theirs reaches the
// device, and the calls keep the device's rules on opening and formats.
#include <gtest/gtest.h>

#include <string>

#include "device.h"
#include "host_clipboard.h"
#include "window_fixture.h"

namespace {

// The clipboard's owner is a plain window of the recording class.
class ClipboardTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window_ = Make(u"", WS_POPUP, nullptr, 0, 0, 10, 10);
        ASSERT_NE(window_, nullptr);
    }
    HWND window_ = nullptr;
};

HANDLE BlockOf(const std::u16string& text) {
    HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
    WCHAR* units = static_cast<WCHAR*>(block);
    text.copy(units, text.size());
    units[text.size()] = 0;
    return block;
}

bool PutText(HWND owner, const std::u16string& text) {
    if (!OpenClipboard(owner)) return false;
    bool done = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, BlockOf(text)) != nullptr;
    return CloseClipboard() && done;
}

bool TakeText(HWND owner, std::u16string* text) {
    if (!OpenClipboard(owner)) return false;
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    if (block) *text = static_cast<const WCHAR*>(block);
    CloseClipboard();
    return block != nullptr;
}

}  // namespace

TEST_F(ClipboardTest, DeviceTextReachesHostProgramsAndComesBack) {
    const std::u16string path = u"\\My Documents\\Ünïcode folder ✓";
    ASSERT_TRUE(PutText(window_, path));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    std::string host;
    ASSERT_TRUE(HostPaste(&host));
    EXPECT_EQ(host, "\\My Documents\\\xC3\x9Cn\xC3\xAF" "code folder \xE2\x9C\x93");
    std::u16string back;
    ASSERT_TRUE(TakeText(window_, &back));
    EXPECT_EQ(back, path);
}

TEST_F(ClipboardTest, HostTextReplacesTheDevicesAndPastesAsIs) {
    ASSERT_TRUE(PutText(window_, u"device text"));
    ASSERT_TRUE(HostCopy("/home/user/Projects/Tom & Jerry \xC3\xA9t\xC3\xA9"));
    std::u16string text;
    ASSERT_TRUE(TakeText(window_, &text));
    EXPECT_EQ(text, u"/home/user/Projects/Tom & Jerry été");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // Emptied by the device: nothing for anyone, the host included.
    ASSERT_TRUE(OpenClipboard(window_));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(TakeText(window_, &text));
    std::string host;
    EXPECT_FALSE(HostPaste(&host));
}

TEST_F(ClipboardTest, CallsNeedAnOpenClipboardAndTextBlocks) {
    SetLastError(0);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
    HANDLE block = BlockOf(u"x");
    SetLastError(0);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(window_));
    EXPECT_TRUE(OpenClipboard(window_));    // the same window again
    EXPECT_FALSE(OpenClipboard(nullptr));  // but nobody else
    EXPECT_TRUE(EmptyClipboard());
    SetLastError(0);
    EXPECT_EQ(SetClipboardData(1, block), nullptr);  // only CF_UNICODETEXT
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);  // no delayed rendering
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);      // the clipboard's now
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), block);
    EXPECT_EQ(GetClipboardData(1), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(1));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}
