// The binding of the satellite library kivra.dll at start-up and its release,
// and the resources that never come from it.
#include "appstate.h"
#include "device_fixture.h"
#include "kernel/modules.h"
#include "resource_test_support.h"
#include "satellite.h"

namespace {

class Satellite : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        SetProgramPath(u"\\Program Files\\Orbilo\\kivra.exe");
        UseLauncherResources();
        g_app.hInstance = GetModuleHandleW(nullptr);
        g_app.hResources = nullptr;
    }
    void Install(const std::string& hostSource) {
        WriteHostFile("Program Files/Orbilo/kivra.dll", ReadHostFile(hostSource));
    }
    std::string ResourceString(UINT id) {
        WCHAR buffer[64];
        return LoadResourceString(id, buffer, 64) ? Narrow(buffer) : "<none>";
    }
    std::string Title() {
        WCHAR buffer[20];
        return LoadTitleString(buffer, 20) ? Narrow(buffer) : "<none>";
    }
};

TEST_F(Satellite, WithoutTheLibraryEverythingComesFromTheOwnModule) {
    EXPECT_FALSE(BindResourceModule());
    EXPECT_EQ(g_app.hResources, g_app.hInstance);
    EXPECT_EQ(ResourceString(110), "Help");
    EXPECT_EQ(ResourceString(143), "<none>");
    ReleaseResourceModule();
    EXPECT_EQ(g_app.hResources, g_app.hInstance);
    EXPECT_EQ(Title(), "Orbilo");  // the own module was not released
}

TEST_F(Satellite, BoundLibrarySuppliesTheStringsItHolds) {
    Install(SAMPLE_LIBRARY);
    ASSERT_TRUE(BindResourceModule());
    EXPECT_NE(g_app.hResources, g_app.hInstance);
    EXPECT_EQ(ResourceString(110), "Hilfe");
    EXPECT_EQ(ResourceString(143), "(Leer)");
    EXPECT_EQ(Title(), "Orbilo");
    ReleaseResourceModule();
    EXPECT_EQ(g_app.hResources, g_app.hInstance);
    EXPECT_EQ(GetModuleHandleW(u"kivra.dll"), nullptr);
}

TEST_F(Satellite, StringMissingFromTheLibraryIsNotTakenFromTheOwnModule) {
    Install(ODD_LIBRARY);
    ASSERT_TRUE(BindResourceModule());
    EXPECT_EQ(ResourceString(106), "Einstellungen...");
    WCHAR buffer[20] = u"stale";
    EXPECT_EQ(LoadResourceString(110, buffer, 20), 0);
    EXPECT_EQ(buffer[0], 0);
    ReleaseResourceModule();
}

TEST_F(Satellite, TitleAndSearchCaptionAlwaysComeFromTheOwnModule) {
    Install(ODD_LIBRARY);  // holds a title and a caption 122 of its own
    ASSERT_TRUE(BindResourceModule());
    EXPECT_EQ(Title(), "Orbilo");
    UseSettingsResources();
    WCHAR caption[20];
    ASSERT_GT(LoadSheetSearchCaption(caption, 20), 0);
    EXPECT_EQ(Narrow(caption), "Orbilo settings");
    EXPECT_EQ(ResourceString(122), "Andere Einstellungen");
    ReleaseResourceModule();
}

TEST_F(Satellite, DefaultStartButtonPictureComesFromTheOwnModule) {
    Install(SAMPLE_LIBRARY);  // has no bitmap 102
    ASSERT_TRUE(BindResourceModule());
    HBITMAP picture = LoadDefaultStartButtonBitmap();
    ASSERT_NE(picture, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectW(picture, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 25);
    EXPECT_EQ(info.bmHeight, 26);
    DeleteObject(picture);
    ReleaseResourceModule();
}

TEST_F(Satellite, SheetIconLoadsFromTheLibraryAndFromTheOwnModule) {
    UseSettingsResources();
    for (bool withLibrary : {false, true}) {
        SCOPED_TRACE(withLibrary);
        if (withLibrary) Install(SAMPLE_LIBRARY);
        BindResourceModule();
        EXPECT_EQ(g_app.hResources != g_app.hInstance, withLibrary);
        HANDLE icon = LoadImageW(g_app.hResources, MAKEINTRESOURCEW(101), IMAGE_ICON, 16, 16, 0);
        EXPECT_NE(icon, nullptr);
        if (icon) DestroyIcon(static_cast<HICON>(icon));
        ReleaseResourceModule();
    }
}

}  // namespace
