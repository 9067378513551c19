// PickFile: the replacement library "qpickdlg.dll" when it loads, else the
// platform's dialogs for the two modes it knows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dialog_fixture.h"
#include "shellhelpers.h"

namespace {

// Runs PickFile against three states of the device: a replacement library with its entry, one
// without it, and no library. The first two tests copy a host-built library into the device's
// Windows folder before the call, and the results tell who answered. The entry returns 7 and
// writes a path naming the mode, a library lacking the entry gives 0 with no dialog, and without a
// library a script has to find and cancel the platform's own dialog.
std::string ReadBytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PickFileTest : public FileDialogTest {
protected:
    void InstallPicker(const char* hostLibrary) {
        std::string bytes = ReadBytes(hostLibrary);
        // ReadBytes gives an empty string for a file it cannot open, so a wrong build path is
        // reported here by name.
        ASSERT_FALSE(bytes.empty()) << hostLibrary;
        WriteHostFile("Windows/qpickdlg.dll", bytes);
    }
};

TEST_F(PickFileTest, TheLibrarysEntryGetsTheModeAndTheRecordAndIsFreedAfter) {
    InstallPicker(PICK_LIBRARY);
    for (DWORD mode : {0u, 1u, 2u}) {
        SCOPED_TRACE(mode);
        // Clears the path of the round before, so that an old result cannot pass for a new one.
        file_[0] = 0;
        OPENFILENAMEW ofn = MakeRecord(u"\\Pictures");
        EXPECT_EQ(PickFile(mode, &ofn), 7);
        std::u16string expected = u"\\My Documents\\picked-by-mode-0.bmp";
        // The digit stands just before the four characters of .bmp, hence size minus 5; mode 2
        // turns it into picked-by-mode-2.bmp.
        expected[expected.size() - 5] = char16_t(u'0' + mode);
        EXPECT_EQ(FileBuffer(), expected);
        EXPECT_EQ(GetModuleHandleW(u"qpickdlg.dll"), nullptr);  // not kept between dialogs
    }
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures");
    EXPECT_EQ(PickOpenFile(&ofn), 7);
    EXPECT_EQ(FileBuffer(), u"\\My Documents\\picked-by-mode-0.bmp");
}

TEST_F(PickFileTest, ALibraryWithoutTheEntryFailsWithoutADialog) {
    InstallPicker(PICK_LIBRARY_NO_ENTRY);
    bool dialogSeen = false;
    // Should a dialog come up after all, the script sees it and cancels it.
    Then([&] {
        HWND dialog = Dialog(nullptr);
        if (dialog) {
            dialogSeen = true;
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
        // Finishes the step whether or not a dialog was found, since here none is expected.
        return true;
    });
    lstrcpyW(file_, u"untouched");
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures");
    EXPECT_EQ(PickOpenFile(&ofn), 0);
    EXPECT_EQ(PickFile(1, &ofn), 0);
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(FileBuffer(), u"untouched");
    EXPECT_EQ(GetModuleHandleW(u"qpickdlg.dll"), nullptr);
}

TEST_F(PickFileTest, WithoutTheLibraryThePlatformsDialogsStandIn) {
    struct Case {
        DWORD mode;
        const char16_t* caption;
    } cases[] = {{0, u"Open"}, {1, u"Save As"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        bool seen = false;
        Then([&] {
            HWND dialog = Dialog(c.caption);
            // The step stays unfinished until a dialog with this caption is up; only then is
            // Escape posted to it.
            if (!dialog) return false;
            seen = true;
            PostKey(dialog, VK_ESCAPE);
            return true;
        });
        OPENFILENAMEW ofn = MakeRecord(nullptr);
        EXPECT_EQ(PickFile(c.mode, &ofn), 0);  // cancelled
        EXPECT_TRUE(seen);
        EXPECT_TRUE(ScriptFinished());
    }
}

// Mode 2 works when the library is there, but the fallback has no dialog for it and returns 0.
TEST_F(PickFileTest, AnUnknownModeWithoutTheLibraryShowsNothing) {
    OPENFILENAMEW ofn = MakeRecord(nullptr);
    EXPECT_EQ(PickFile(2, &ofn), 0);
    EXPECT_EQ(FindWindowW(u"Dialog", nullptr), nullptr);
}

}  // namespace
