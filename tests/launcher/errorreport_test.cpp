// The error box: its exact text, the base name of the source file, the cut
// of a long failure text and of a long file name.
#include <gtest/gtest.h>

#include <string>

#include "errorreport.h"
#include "kivra_res.h"
#include "launcher_fixture.h"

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
