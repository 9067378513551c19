// The error box: its exact text, the base name of the source file, the cut
// of a long failure text and of a long file name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "errorreport.h"
#include "kivra_res.h"
#include "launcher_fixture.h"
#include "satellite.h"

TEST_F(LauncherTest, TheErrorBoxNamesTheFailureTheFileAndTheLine) {
    struct Case {
        UINT id;
        std::string file;
        int line;
        std::u16string expected;
    } cases[] = {
        {IDS_INITFAILED, "\\Src\\Kivra\\startbutton.cpp", 120, u"Internal ErrorInitialization failed startbutton.cpp: 120"},
        {IDS_INITFAILED, "c:winmain.cpp", -3, u"Internal ErrorInitialization failed winmain.cpp: -3"},
        {IDS_INITFAILED, "plain.cpp", 7, u"Internal ErrorInitialization failed plain.cpp: 7"},
        {IDS_INITFAILED, "/work/src/winmain/winmain.cpp", 9, u"Internal ErrorInitialization failed winmain.cpp: 9"},
        // A failure text longer than 31 characters is cut to 31.
        {IDS_WISBARLOGO, "x.cpp", 1, u"Internal ErrorWIS Bar Logo should be displaye x.cpp: 1"},
    };
    for (const Case& c : cases) {
        std::u16string seen;
        Soon([&] { seen = ReadAndCloseBox(u"Orbilo"); });
        EXPECT_EQ(ReportError(c.id, c.file.c_str(), c.line), IDOK);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(LauncherTest, ALongFileNameIsCutSoThatTheLineNumberStillShows) {
    std::string file(400, 'f');
    std::u16string seen;
    Soon([&] { seen = ReadAndCloseBox(u"Orbilo"); });
    ReportError(IDS_INITFAILED, file.c_str(), 4711);
    EXPECT_EQ(seen.size(), 255u);
    EXPECT_EQ(seen.substr(seen.size() - 6), u": 4711");
    EXPECT_EQ(seen.substr(0, 36), u"Internal ErrorInitialization failed ");
}

// The box belongs to the main window once there is one, and both of its
// texts come from the resource module, so that a resource library's
// translation replaces them.
TEST_F(LauncherTest, TheBoxIsOwnedByTheMainWindowAndSpeaksTheLibrarysLanguage) {
    std::ifstream in(SAMPLE_LIBRARY, std::ios::binary);
    std::stringstream library;
    library << in.rdbuf();
    ASSERT_FALSE(library.str().empty()) << SAMPLE_LIBRARY;
    WriteHostFile("Windows/kivra.dll", library.str());
    ASSERT_TRUE(BindResourceModule());

    HWND owner = reinterpret_cast<HWND>(1);
    bool mainEnabled = true;
    std::u16string seen;
    Soon([&] {
        HWND box = FindWindowW(u"Dialog", u"Orbilo");
        owner = box ? GetParent(box) : nullptr;
        mainEnabled = IsWindowEnabled(g_app.hwndMain) != 0;
        seen = ReadAndCloseBox(u"Orbilo");
    });
    ReportError(IDS_INITFAILED, "\\src\\winmain.cpp", 34);
    EXPECT_EQ(seen, u"Interner Fehler: Initialisierung fehlgeschlagen winmain.cpp: 34");
    EXPECT_EQ(owner, g_app.hwndMain);
    EXPECT_FALSE(mainEnabled) << "the box is modal to the main window";

    // Before the main window exists the box has no owner.
    HWND main = g_app.hwndMain;
    g_app.hwndMain = nullptr;
    owner = reinterpret_cast<HWND>(1);
    Soon([&] {
        HWND box = FindWindowW(u"Dialog", u"Orbilo");
        owner = box ? GetParent(box) : reinterpret_cast<HWND>(1);
        seen = ReadAndCloseBox(u"Orbilo");
    });
    ReportError(IDS_INITFAILED, "x.cpp", 1);
    g_app.hwndMain = main;
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(seen, u"Interner Fehler: Initialisierung fehlgeschlagen x.cpp: 1");
    ReleaseResourceModule();
}
