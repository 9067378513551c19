// A fresh device on a private X server with the settings program's record set
// up as its start-up leaves it (own resources, title, Programs folder), a
// window of the launcher's class that counts the reload requests, and the
// means to drive the real sheet from inside its modal loop.
#pragma once

#include <functional>
#include <string>

#include "appstate.h"
#include "device.h"
#include "device_fixture.h"
#include "kivset.h"
#include "kivset_res.h"
#include "settings.h"
#include "utf8.h"
#include "xvfb.h"

class SettingsTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One run of the sheet as the program makes it; `script` runs from its
    // modal loop once the sheet is up. A script that leaves the sheet open
    // has it cancelled.
    void RunSheet(std::function<void(HWND sheet)> script);
    // Runs `action` from the next nested loop after `delayMs` (a message box,
    // a file dialog); the id is for CancelLater.
    static UINT_PTR Later(std::function<void()> action, UINT delayMs = 150);
    // Drops an action that has not run yet; false when it already ran.
    static bool CancelLater(UINT_PTR id);

    // The open sheet, by the caption the resource module gives it.
    static HWND FindSheet();
    static HWND CurrentPage(HWND sheet) { return (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0); }
    // Switches to the page at `index` (0 General, 1 Blenk, 2 About) and returns it.
    static HWND ShowPage(HWND sheet, int index);
    void PressOk(HWND sheet);
    void PressCancel(HWND sheet);

    static void Click(HWND page, int id) { SendDlgItemMessageW(page, id, BM_CLICK, 0, 0); }
    static bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
    static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
    static std::u16string Text(HWND page, int id);
    static void SetText(HWND page, int id, const std::u16string& text) { SetDlgItemTextW(page, id, text.c_str()); }
    // The text of the open message box captioned "Orbilo", which is closed;
    // empty when there is none.
    static std::u16string ReadAndCloseBox();
    // Whether the open "Orbilo" box draws the red disc of the stop icon.
    static bool BoxShowsStopIcon();

    // What the device answers for the StartUp folder from now on: nullptr
    // makes the lookup fail. Every other folder is the platform's own.
    static void SetStartupFolder(const char16_t* path);

    // Binds a resource library (a host file) as the program binds kivra.dll.
    void UseResourceLibrary(const char* hostFile);
    std::string ReadHostFile(const char* hostFile);

    // The reload requests the launcher's window got so far (the queue is
    // emptied first).
    int Reloads();
    void EndLauncher();

    // Values under the settings key; false when the value is absent.
    static bool ReadString(LPCWSTR name, std::u16string* text);
    static bool ReadDword(LPCWSTR name, DWORD* value);
    static void WriteString(LPCWSTR name, const std::u16string& text);
    static void WriteDword(LPCWSTR name, DWORD value);

    static constexpr const char16_t* kPrograms = u"\\Windows\\Start Menu\\Programs";
    static constexpr const char16_t* kStartupLink = u"\\Windows\\StartUp\\Orbilo.lnk";

    PrivateXvfb xvfb_;
    HWND launcher_ = nullptr;
    bool closed_ = false;
};
