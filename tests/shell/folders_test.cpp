// The shell's allocator and special folders.
#include "device.h"
#include "device_fixture.h"

namespace {

class SpecialFolderTest : public DeviceTest {};

TEST_F(SpecialFolderTest, FoldersHaveThePocketPcPaths) {
    struct Case {
        int csidl;
        const char16_t* path;
    } cases[] = {
        {CSIDL_PROGRAMS, u"\\Windows\\Start Menu\\Programs"},
        {CSIDL_STARTUP, u"\\Windows\\StartUp"},
        {CSIDL_STARTMENU, u"\\Windows\\Start Menu"},
        {CSIDL_PERSONAL, u"\\My Documents"},
        {CSIDL_WINDOWS, u"\\Windows"},
        {CSIDL_PROGRAM_FILES, u"\\Program Files"},
        {CSIDL_DESKTOPDIRECTORY, u"\\Windows\\Desktop"},
        {CSIDL_FAVORITES, u"\\Windows\\Favorites"},
        {CSIDL_FONTS, u"\\Windows\\Fonts"},
        {CSIDL_RECENT, u"\\Windows\\Recent"},
    };
    LPMALLOC allocator = nullptr;
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    ASSERT_NE(allocator, nullptr);
    for (const Case& c : cases) {
        LPITEMIDLIST list = nullptr;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, c.csidl, &list), S_OK);
        EXPECT_TRUE(allocator->DidAlloc(list));
        WCHAR path[MAX_PATH] = {};
        ASSERT_TRUE(SHGetPathFromIDListW(list, path));
        EXPECT_EQ(std::u16string(path), c.path);
        allocator->Free(list);
        // A new device has every one of them.
        EXPECT_EQ(GetFileAttributesW(c.path), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    }
    allocator->Release();
}

TEST_F(SpecialFolderTest, UnknownFoldersAndBadListsFail) {
    LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x7777, &list), E_INVALIDARG);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list), E_INVALIDARG);
    WCHAR path[MAX_PATH];
    EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
    unsigned char junk[16] = {4, 0, 1, 2};
    EXPECT_FALSE(SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(junk), path));
}

TEST(ShellMalloc, BlocksKnowTheirSize) {
    LPMALLOC allocator;
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    void* block = allocator->Alloc(10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(allocator->GetSize(block), 10u);
    block = allocator->Realloc(block, 100);
    EXPECT_EQ(allocator->GetSize(block), 100u);
    int local = 0;
    EXPECT_FALSE(allocator->DidAlloc(nullptr));
    // A size the block's header would wrap round is refused, not cut short.
    EXPECT_EQ(allocator->Alloc(SIZE_MAX - 4), nullptr);
    EXPECT_EQ(allocator->Realloc(block, SIZE_MAX - 4), nullptr);
    EXPECT_EQ(allocator->GetSize(block), 100u);
    allocator->Free(block);
    allocator->Free(nullptr);
    (void)local;
}

}  // namespace
