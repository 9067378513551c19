// A fresh device on a private X server, an owner window, and a script of
// steps that runs inside the file dialog's own loop: each step is tried on a
// timer until it reports done, so a step can wait for a window to appear.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "commdlg/file_dialog.h"
#include "device.h"
#include "device_fixture.h"
#include "xvfb.h"

class FileDialogTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps run in order from a timer; a step that returns false is tried
    // again on the next tick. A script that has not ended after a few
    // seconds closes the dialog (and the test fails).
    void Then(std::function<bool()> step);
    void ThenDo(std::function<void()> action) {
        Then([action] {
            action();
            return true;
        });
    }
    bool ScriptFinished() const { return steps_.empty() && !timedOut_; }

    // The dialog that is up (of the class "Dialog" with this caption).
    static HWND Dialog(LPCWSTR caption);
    // The message box the dialog shows over itself, if any.
    static HWND MessageBoxOver(HWND dialog);
    static FileDialog* StateOf(HWND dialog) { return FileDialogOf(dialog); }
    // A tap (down and up) at a point of a window's client area.
    static void Tap(HWND hwnd, int x, int y);
    // Taps the list row that shows `name`; false when no row shows it.
    static bool TapEntry(HWND dialog, const std::u16string& name);
    static void TapControl(HWND dialog, int id);
    static void PostKey(HWND hwnd, WPARAM key);
    static void TypeText(HWND hwnd, const std::u16string& text);
    // The names the list holds, in order, and the folder it shows.
    static std::vector<std::u16string> Entries(HWND dialog);

    // A record for a dialog with the buffer below, owned by the owner window.
    OPENFILENAMEW MakeRecord(LPCWSTR initialDir, LPCWSTR filter = nullptr, DWORD flags = 0);
    std::u16string FileBuffer() const { return file_; }

    PrivateXvfb xvfb_;
    HWND owner_ = nullptr;
    WCHAR file_[MAX_PATH] = {};
    WCHAR fileTitle_[MAX_PATH] = {};

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::deque<std::function<bool()>> steps_;
    UINT_PTR timer_ = 0;
    int ticks_ = 0;
    bool timedOut_ = false;
    static FileDialogTest* current_;
};
