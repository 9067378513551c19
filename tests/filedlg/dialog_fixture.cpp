#include "dialog_fixture.h"

FileDialogTest* FileDialogTest::current_ = nullptr;

namespace {

enum { kTickMs = 30, kMaxTicks = 300 };

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void FileDialogTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start());
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"DialogOwner";
    ASSERT_NE(RegisterClassW(&wc), 0);
    owner_ = CreateWindowExW(0, u"DialogOwner", u"owner", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    current_ = this;
}

void FileDialogTest::TearDown() {
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
    current_ = nullptr;
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
    DeviceTest::TearDown();
}

void FileDialogTest::Then(std::function<bool()> step) {
    if (steps_.empty()) ticks_ = 0;  // each script has its own time
    steps_.push_back(std::move(step));
    if (!timer_) timer_ = SetTimer(nullptr, 0, kTickMs, Tick);
}

void CALLBACK FileDialogTest::Tick(HWND, UINT, UINT_PTR, DWORD) {
    FileDialogTest* test = current_;
    if (!test) return;
    if (++test->ticks_ > kMaxTicks) {
        // The script is stuck: end whatever dialog is up so the test can report.
        test->timedOut_ = true;
        test->steps_.clear();
        ADD_FAILURE() << "the script did not finish";
        HWND box = FindWindowW(u"Dialog", nullptr);
        if (box) PostMessageW(box, WM_CLOSE, 0, 0);
        return;
    }
    if (test->steps_.empty()) return;
    // A step may run a nested loop (a message box) in which this timer
    // fires again: the step is taken off the script before it runs.
    std::function<bool()> step = test->steps_.front();
    test->steps_.pop_front();
    if (!step()) test->steps_.push_front(step);
}

HWND FileDialogTest::Dialog(LPCWSTR caption) {
    // A message box of the dialog has the same caption: the file dialog is
    // the one that holds a list.
    HWND hwnd = FindWindowW(u"Dialog", caption);
    if (hwnd && GetDlgItem(hwnd, IDC_FILE_LIST)) return hwnd;
    HWND owner = hwnd ? GetWindow(hwnd, GW_OWNER) : nullptr;
    if (owner && GetDlgItem(owner, IDC_FILE_LIST)) return owner;
    return nullptr;
}

HWND FileDialogTest::MessageBoxOver(HWND dialog) {
    HWND foreground = GetForegroundWindow();
    if (!foreground || foreground == dialog || GetWindow(foreground, GW_OWNER) != dialog) return nullptr;
    return foreground;
}

void FileDialogTest::Tap(HWND hwnd, int x, int y) {
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool FileDialogTest::TapEntry(HWND dialog, const std::u16string& name) {
    FileDialog* dlg = FileDialogOf(dialog);
    if (!dlg) return false;
    for (size_t i = 0; i < dlg->entries.size(); ++i) {
        if (dlg->entries[i].name != name) continue;
        int row = int(i) - dlg->topRow;
        if (row < 0 || row >= ListVisibleRows(*dlg)) return false;
        Tap(dlg->list, 20, 1 + row * ListRowHeight() + ListRowHeight() / 2);
        return true;
    }
    return false;
}

void FileDialogTest::TapControl(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        ADD_FAILURE() << "no control " << id;
        return;
    }
    RECT r;
    GetClientRect(control, &r);
    Tap(control, r.right / 2, r.bottom / 2);
}

void FileDialogTest::PostKey(HWND hwnd, WPARAM key) {
    PostMessageW(hwnd, WM_KEYDOWN, key, 0);
    PostMessageW(hwnd, WM_KEYUP, key, 0);
}

void FileDialogTest::TypeText(HWND hwnd, const std::u16string& text) {
    for (char16_t c : text) PostMessageW(hwnd, WM_CHAR, c, 0);
}

std::vector<std::u16string> FileDialogTest::Entries(HWND dialog) {
    std::vector<std::u16string> names;
    if (FileDialog* dlg = FileDialogOf(dialog))
        for (const FolderEntry& entry : dlg->entries) names.push_back(entry.name);
    return names;
}

OPENFILENAMEW FileDialogTest::MakeRecord(LPCWSTR initialDir, LPCWSTR filter, DWORD flags) {
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = OPENFILENAME_DEVICE_SIZE;
    ofn.hwndOwner = owner_;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = file_;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrFileTitle = fileTitle_;
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.lpstrInitialDir = initialDir;
    ofn.Flags = flags;
    return ofn;
}
