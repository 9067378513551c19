// The file dialog driven as a person would: taps on its list and buttons,
// keys, typed names, from a script that runs inside the dialog's own loop.
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace {

const WCHAR BitmapFilter[] = u"Bitmaps (*.bmp)\0*.bmp;*.dib\0All files\0*.*\0";

std::u16string NameBoxOf(HWND dialog) {
    WCHAR text[MAX_PATH] = {};
    GetWindowTextW(GetDlgItem(dialog, IDC_FILE_NAME), text, MAX_PATH);
    return text;
}

class FileDialogFlow : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        WriteHostFile("Pictures/b.bmp", "b");
        WriteHostFile("Pictures/A.BMP", "a");
        WriteHostFile("Pictures/c.dib", "c");
        WriteHostFile("Pictures/notes.txt", "n");
        WriteHostFile("Pictures/.hidden.bmp", "h");
        WriteHostFile("Pictures/Sub/inner.bmp", "i");
        MakeHostDir("Pictures/zeta");
    }
    // Waits for the dialog of this caption and keeps its handle.
    void WaitForDialog(LPCWSTR caption) {
        Then([this, caption] {
            dialog_ = Dialog(caption);
            return dialog_ != nullptr;
        });
    }
    void TapEntryLater(const std::u16string& name) {
        Then([this, name] { return TapEntry(dialog_, name); });
    }
    void TapControlLater(int id) {
        ThenDo([this, id] { TapControl(dialog_, id); });
    }
    void WaitForFolder(const std::u16string& folder) {
        Then([this, folder] { return StateOf(dialog_) && StateOf(dialog_)->folder == folder; });
    }
    HWND dialog_ = nullptr;
};

TEST_F(FileDialogFlow, ATappedFileIsChosenWithOk) {
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", BitmapFilter);
    std::vector<std::u16string> listed;
    bool ownerEnabled = true;
    RECT rect = {};
    WaitForDialog(u"Open");
    ThenDo([&] {
        listed = Entries(dialog_);
        ownerEnabled = IsWindowEnabled(owner_);
        GetWindowRect(dialog_, &rect);
    });
    TapEntryLater(u"b.bmp");
    Then([&] { return NameBoxOf(dialog_) == u"b.bmp"; });  // the tap names the file
    TapControlLater(IDOK);

    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    // Folders first, then the files the filter matches, each in name order;
    // hidden entries and other files are left out.
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"..", u"Sub", u"zeta", u"A.BMP", u"b.bmp", u"c.dib"}));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 26);  // below the taskbar, to the foot of the screen
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 320);
    EXPECT_EQ(FileBuffer(), u"\\Pictures\\b.bmp");
    EXPECT_EQ(ofn.nFileOffset, 10);
    EXPECT_EQ(ofn.nFileExtension, 12);
    EXPECT_EQ(std::u16string(fileTitle_), u"b.bmp");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(FindWindowW(u"Dialog", u"Open"), nullptr);
}

TEST_F(FileDialogFlow, AFolderOpensOnASecondTapAndUpLeadsBack) {
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", BitmapFilter);
    ofn.lpstrTitle = u"Pick a picture";
    std::vector<std::u16string> inside;
    int selectedAfterUp = -1;
    WaitForDialog(u"Pick a picture");
    TapEntryLater(u"Sub");
    TapEntryLater(u"Sub");
    WaitForFolder(u"\\Pictures\\Sub");
    ThenDo([&] { inside = Entries(dialog_); });
    TapEntryLater(u"..");
    TapEntryLater(u"..");
    WaitForFolder(u"\\Pictures");
    // Coming up, the folder left is the selection; Enter opens it again.
    ThenDo([&] {
        selectedAfterUp = StateOf(dialog_)->selected;
        SetFocus(GetDlgItem(dialog_, IDC_FILE_LIST));
        PostKey(dialog_, VK_RETURN);
    });
    WaitForFolder(u"\\Pictures\\Sub");
    TapEntryLater(u"inner.bmp");
    TapEntryLater(u"inner.bmp");  // a second tap on a file confirms it

    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(inside, (std::vector<std::u16string>{u"..", u"inner.bmp"}));
    EXPECT_EQ(selectedAfterUp, 1);
    EXPECT_EQ(FileBuffer(), u"\\Pictures\\Sub\\inner.bmp");
    EXPECT_EQ(ofn.nFileOffset, 14);
}

TEST_F(FileDialogFlow, TheFilterChooserListsTheFolderAgain) {
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", BitmapFilter);
    ofn.nFilterIndex = 2;
    std::vector<std::u16string> all, bitmaps;
    WaitForDialog(u"Open");
    ThenDo([&] {
        all = Entries(dialog_);
        const RECT& chooser = StateOf(dialog_)->filterRect;
        Tap(dialog_, chooser.left + 10, (chooser.top + chooser.bottom) / 2);
    });
    // The chooser is a popup menu of the pairs: the first pair, by keys.
    Then([] {
        HWND popup = FindWindowW(u"Menu", nullptr);
        if (!popup) return false;
        PostKey(popup, VK_DOWN);
        PostKey(popup, VK_RETURN);
        return true;
    });
    Then([&] { return Entries(dialog_).size() != all.size(); });
    ThenDo([&] {
        bitmaps = Entries(dialog_);
        TypeText(GetDlgItem(dialog_, IDC_FILE_NAME), u"a.bmp");
    });
    Then([&] { return NameBoxOf(dialog_) == u"a.bmp"; });
    ThenDo([&] { PostKey(GetDlgItem(dialog_, IDC_FILE_NAME), VK_RETURN); });

    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(all, (std::vector<std::u16string>{u"..", u"Sub", u"zeta", u"A.BMP", u"b.bmp", u"c.dib", u"notes.txt"}));
    EXPECT_EQ(bitmaps, (std::vector<std::u16string>{u"..", u"Sub", u"zeta", u"A.BMP", u"b.bmp", u"c.dib"}));
    EXPECT_EQ(FileBuffer(), u"\\Pictures\\A.BMP");  // in the current folder, spelled as stored
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(FileDialogFlow, AProjectDialogReturnsTheSelectedOrTheCurrentFolder) {
    struct Case {
        const char* what;
        std::u16string tap;  // empty: nothing selected
        std::u16string expected;
    } cases[] = {
        {"selected", u"zeta", u"\\Pictures\\zeta"},
        {"none selected", u"", u"\\Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As the settings program asks: the start folder in the file buffer.
        lstrcpyW(file_, u"\\Pictures");
        OPENFILENAMEW ofn = MakeRecord(nullptr, u"Folders\0*.*\0",
                                       OFN_PROJECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NODEREFERENCELINKS);
        std::vector<std::u16string> listed;
        WaitForDialog(u"Select Folder");
        ThenDo([&] { listed = Entries(dialog_); });
        if (!c.tap.empty()) TapEntryLater(c.tap);
        TapControlLater(IDOK);
        ASSERT_TRUE(GetOpenFileNameW(&ofn));
        EXPECT_TRUE(ScriptFinished());
        EXPECT_EQ(listed, (std::vector<std::u16string>{u"..", u"Sub", u"zeta"}));  // folders only
        EXPECT_EQ(FileBuffer(), c.expected);
    }
}

TEST_F(FileDialogFlow, FileMustExistRefusesAMissingNameAndKeepsTheDialog) {
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", BitmapFilter, OFN_FILEMUSTEXIST);
    bool refused = false;
    WaitForDialog(u"Open");
    // A file selected in the list, then another name typed over it: Enter
    // in the name box is for the typed name.
    TapEntryLater(u"b.bmp");
    ThenDo([&] {
        SetWindowTextW(GetDlgItem(dialog_, IDC_FILE_NAME), u"");
        TypeText(GetDlgItem(dialog_, IDC_FILE_NAME), u"missing.bmp");
    });
    Then([&] { return NameBoxOf(dialog_) == u"missing.bmp"; });
    ThenDo([&] { PostKey(GetDlgItem(dialog_, IDC_FILE_NAME), VK_RETURN); });
    Then([&] {
        HWND box = MessageBoxOver(dialog_);
        if (!box) return false;
        refused = true;
        PostKey(box, VK_RETURN);
        return true;
    });
    // Still up after the explanation: choose a file that is there.
    Then([&] { return IsWindow(dialog_) && !MessageBoxOver(dialog_); });
    TapEntryLater(u"c.dib");
    TapControlLater(IDOK);

    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_TRUE(refused);
    EXPECT_EQ(FileBuffer(), u"\\Pictures\\c.dib");
}

TEST_F(FileDialogFlow, ATypedFolderOpensAndATypedPatternFilters) {
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", BitmapFilter);
    std::vector<std::u16string> matching;
    WaitForDialog(u"Open");
    ThenDo([&] { TypeText(GetDlgItem(dialog_, IDC_FILE_NAME), u"sub"); });
    Then([&] { return NameBoxOf(dialog_) == u"sub"; });
    ThenDo([&] { PostKey(GetDlgItem(dialog_, IDC_FILE_NAME), VK_RETURN); });
    WaitForFolder(u"\\Pictures\\Sub");
    ThenDo([&] { TypeText(GetDlgItem(dialog_, IDC_FILE_NAME), u"..\\*.TXT"); });
    Then([&] { return NameBoxOf(dialog_) == u"..\\*.TXT"; });
    TapControlLater(IDOK);
    WaitForFolder(u"\\Pictures");
    ThenDo([&] {
        matching = Entries(dialog_);
        PostMessageW(dialog_, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(matching, (std::vector<std::u16string>{u"..", u"Sub", u"zeta", u"notes.txt"}));
}

TEST_F(FileDialogFlow, ATooSmallBufferFailsWithTheSizeNeeded) {
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", BitmapFilter);
    ofn.nMaxFile = 8;
    WaitForDialog(u"Open");
    TapEntryLater(u"b.bmp");
    TapControlLater(IDOK);
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(file_[0], WCHAR(16));  // "\Pictures\b.bmp" and its terminator
}

TEST_F(FileDialogFlow, CancelReturnsFalseWithNoError) {
    const char* ways[] = {"Escape", "Cancel button", "WM_CLOSE"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        lstrcpyW(file_, u"untouched");
        OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", BitmapFilter);
        WaitForDialog(u"Open");
        TapEntryLater(u"b.bmp");
        ThenDo([&] {
            if (std::string(way) == "Escape") PostKey(GetDlgItem(dialog_, IDC_FILE_NAME), VK_ESCAPE);
            if (std::string(way) == "Cancel button") TapControl(dialog_, IDCANCEL);
            if (std::string(way) == "WM_CLOSE") PostMessageW(dialog_, WM_CLOSE, 0, 0);
        });
        EXPECT_FALSE(GetOpenFileNameW(&ofn));
        EXPECT_TRUE(ScriptFinished());
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(FileBuffer(), u"untouched");
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_FALSE(IsWindow(dialog_));
    }
}

TEST_F(FileDialogFlow, AQuitMessageEndsTheDialogAndReachesTheOuterLoop) {
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", BitmapFilter);
    WaitForDialog(u"Open");
    ThenDo([] { PostQuitMessage(3); });
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(FindWindowW(u"Dialog", u"Open"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(FileDialogFlow, ARecordOfAWrongSizeOrWithoutABufferShowsNothing) {
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures");
    ofn.lStructSize = 60;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    ofn.lStructSize = sizeof(OPENFILENAMEW);
    ofn.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
    EXPECT_EQ(FindWindowW(u"Dialog", nullptr), nullptr);
}

TEST_F(FileDialogFlow, SaveAsksBeforeReplacingAndAddsTheDefaultExtension) {
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", u"Text\0*.txt\0", OFN_OVERWRITEPROMPT);
    ofn.lpstrDefExt = u"txt";
    int questions = 0;
    WaitForDialog(u"Save As");
    ThenDo([&] { TypeText(GetDlgItem(dialog_, IDC_FILE_NAME), u"notes"); });
    Then([&] { return NameBoxOf(dialog_) == u"notes"; });
    TapControlLater(IDOK);
    // The first question is declined: the dialog stays; the second accepted.
    for (WPARAM answer : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
        Then([&, answer] {
            HWND box = MessageBoxOver(dialog_);
            if (!box) return false;
            ++questions;
            PostKey(box, answer);
            return true;
        });
        if (answer == VK_ESCAPE) {
            Then([&] { return IsWindow(dialog_) && !MessageBoxOver(dialog_); });
            TapControlLater(IDOK);
        }
    }
    ASSERT_TRUE(GetSaveFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(FileBuffer(), u"\\Pictures\\notes.txt");
    EXPECT_EQ(ofn.nFileExtension, 16);

    // A new name asks nothing.
    OPENFILENAMEW again = MakeRecord(u"\\Pictures", nullptr, OFN_OVERWRITEPROMPT);
    again.lpstrDefExt = u"txt";
    WaitForDialog(u"Save As");
    ThenDo([&] { TypeText(GetDlgItem(dialog_, IDC_FILE_NAME), u"report"); });
    Then([&] { return NameBoxOf(dialog_) == u"report"; });
    TapControlLater(IDOK);
    ASSERT_TRUE(GetSaveFileNameW(&again));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(FileBuffer(), u"\\Pictures\\report.txt");
}

TEST_F(FileDialogFlow, TheStartFolderFollowsTheRecord) {
    MakeHostDir("My Documents");
    struct Case {
        const char* what;
        const char16_t* file;
        const char16_t* initialDir;
        std::u16string folder;
        std::u16string name;  // in the name box, and the selected entry when not empty
        bool project = false;  // a folder dialog
    } cases[] = {
        {"a file", u"\\Pictures\\Sub\\inner.bmp", u"\\Pictures", u"\\Pictures\\Sub", u"inner.bmp"},
        {"a folder", u"\\Pictures\\Sub", nullptr, u"\\Pictures\\Sub", u""},
        {"a bare name", u"b.bmp", u"\\Pictures", u"\\Pictures", u"b.bmp"},
        {"the initial folder", u"", u"\\Pictures", u"\\Pictures", u""},
        {"nothing", u"", nullptr, u"\\My Documents", u""},
        {"a missing folder", u"", u"\\Nowhere", u"\\", u""},
        // A stored folder that has gone: its nearest parent, nothing in the box to refuse.
        {"a gone folder", u"\\Pictures\\Gone\\Deeper", nullptr, u"\\Pictures", u"", true},
        {"a gone folder below the root", u"\\Gone", u"\\Pictures", u"\\", u"", true},
        {"an existing folder", u"\\Pictures\\Sub", nullptr, u"\\Pictures\\Sub", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lstrcpyW(file_, c.file);
        OPENFILENAMEW ofn = MakeRecord(c.initialDir, BitmapFilter, c.project ? DWORD(OFN_PROJECT) : 0);
        std::u16string folder, name, selected, first;
        WaitForDialog(c.project ? u"Select Folder" : u"Open");
        ThenDo([&] {
            FileDialog* dlg = StateOf(dialog_);
            folder = dlg->folder;
            if (!dlg->entries.empty()) first = dlg->entries[0].name;
            name = NameBoxOf(dialog_);
            if (dlg->selected >= 0) selected = dlg->entries[size_t(dlg->selected)].name;
            PostMessageW(dialog_, WM_CLOSE, 0, 0);
        });
        EXPECT_FALSE(GetOpenFileNameW(&ofn));
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(selected, c.name);
        EXPECT_EQ(first == u"..", c.folder != u"\\");  // no way up from the root
    }
}

TEST_F(FileDialogFlow, APageAsTheOwnerKeepsItsWholeWindowFromInput) {
    HWND page = CreateWindowExW(0, u"DialogOwner", u"page", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, owner_, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    OPENFILENAMEW ofn = MakeRecord(u"\\Pictures", BitmapFilter);
    ofn.hwndOwner = page;
    bool topEnabled = true;
    WaitForDialog(u"Open");
    ThenDo([&] {
        topEnabled = IsWindowEnabled(owner_);
        PostKey(dialog_, VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_FALSE(topEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_TRUE(IsWindowEnabled(page));
}

TEST_F(FileDialogFlow, ALongListScrollsByDragAndByKeys) {
    for (int i = 0; i < 40; ++i) WriteHostFile("Long/file" + std::to_string(100 + i) + ".bmp", "x");
    OPENFILENAMEW ofn = MakeRecord(u"\\Long", BitmapFilter);
    int topAfterDrag = 0, selectedAfterDrag = 0, topAfterEnd = 0, visible = 0;
    std::u16string nameAfterEnd;
    WaitForDialog(u"Open");
    ThenDo([&] {
        // Up the list by five rows' height and a bit: a drag, not a tap.
        HWND list = GetDlgItem(dialog_, IDC_FILE_LIST);
        int step = ListRowHeight();
        PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8 * step));
        PostMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 6 * step));
        PostMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 3 * step - 2));
        PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(20, 3 * step - 2));
    });
    Then([&] { return StateOf(dialog_)->topRow != 0; });
    ThenDo([&] {
        topAfterDrag = StateOf(dialog_)->topRow;
        selectedAfterDrag = StateOf(dialog_)->selected;
        visible = ListVisibleRows(*StateOf(dialog_));
        PostKey(GetDlgItem(dialog_, IDC_FILE_LIST), VK_END);
    });
    Then([&] { return StateOf(dialog_)->selected == 40; });
    ThenDo([&] {
        topAfterEnd = StateOf(dialog_)->topRow;
        nameAfterEnd = NameBoxOf(dialog_);
        PostKey(dialog_, VK_PRIOR);  // Page Up works from anywhere in the dialog
    });
    Then([&] { return StateOf(dialog_)->selected < 40; });
    ThenDo([&] { PostMessageW(dialog_, WM_CLOSE, 0, 0); });

    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(topAfterDrag, 5);
    EXPECT_EQ(selectedAfterDrag, -1);  // a drag selects nothing
    EXPECT_GT(visible, 5);
    EXPECT_EQ(topAfterEnd, 41 - visible);  // the last row at the foot of the list
    EXPECT_EQ(nameAfterEnd, u"file139.bmp");
}

}  // namespace
