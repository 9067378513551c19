// The real kivra.exe with the sample resource library installed on the
// device: it binds the library at start-up and takes its texts from it, yet
// its title, window class and the captions of its boxes stay its own, so the
// programs still find it. The sample library holds no string 1.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "screen_fixture.h"

namespace {

class KivraWithLibraryTest : public KivraScreenTest {
protected:
    void SetUp() override {
        KivraScreenTest::SetUp();
        std::ifstream in(SAMPLE_LIBRARY, std::ios::binary);
        std::stringstream library;
        library << in.rdbuf();
        ASSERT_FALSE(library.str().empty()) << SAMPLE_LIBRARY;
        WriteHostFile("Windows/kivra.dll", library.str());
    }
};

}  // namespace

TEST_F(KivraWithLibraryTest, TheTitleStaysItsOwnSoThatOthersFindTheLauncher) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(StartKivra(), nullptr);
    ASSERT_TRUE(WaitForMenu(true));
    HWND main = MainWindow();
    ASSERT_NE(main, nullptr) << "found by its class, the title of its own module";
    EXPECT_EQ(TextOf(main), u"Orbilo");
}

TEST_F(KivraWithLibraryTest, TheStartUpErrorBoxesSpeakTheLibrarysLanguage) {
    // No device shell: the main window's creation is refused.
    BackgroundProgram* kivra = StartKivra();
    ASSERT_NE(kivra, nullptr);
    for (int box = 0; box < 2; ++box) {
        // The box is found as soon as it exists; its label gets the text
        // while the box starts, so wait for the text, not only the window.
        HWND window = nullptr;
        ASSERT_TRUE(WaitFor(5000, [&] { return (window = FindWindowW(u"Dialog", u"Orbilo")) != nullptr; }));
        std::u16string text = BoxText(window);
        EXPECT_EQ(text.rfind(u"Interner Fehler: Initialisierung fehlgeschlagen winmain.cpp: ", 0), 0u)
            << std::string(text.begin(), text.end());
        PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(WaitFor(3000, [&] { return !IsWindow(window); }));
    }
    EXPECT_EQ(kivra->Wait(5000), 0);
}
