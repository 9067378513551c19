#include "settings_fixture.h"

#include <fstream>
#include <map>
#include <sstream>

#include "message_queue.h"
#include "program_hooks.h"
#include "satellite.h"
#include "shellhelpers.h"

namespace {

int g_reloads;
std::map<UINT_PTR, std::function<void()>> g_pending;

// The StartUp folder the device reports while a test has set one.
enum class Startup { Real, Missing, Chosen };
Startup g_startup = Startup::Real;
std::u16string g_startupPath;

LRESULT CALLBACK LauncherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WMU_RELOAD) {
        ++g_reloads;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto found = g_pending.find(id);
    if (found == g_pending.end()) return;
    std::function<void()> action = std::move(found->second);
    g_pending.erase(found);
    action();
}

void PumpQueue() {
    DispatchQueued();
}

}  // namespace

// The test program is linked with the shell's path lookup wrapped, so that the
// StartUp folder can be made to fail or take any length; everything else is
// answered by the platform.
extern "C" BOOL __real_SHGetPathFromIDListW(LPCITEMIDLIST idList, LPWSTR path);
extern "C" BOOL __wrap_SHGetPathFromIDListW(LPCITEMIDLIST idList, LPWSTR path) {
    if (!__real_SHGetPathFromIDListW(idList, path)) return FALSE;
    if (g_startup == Startup::Real || std::u16string(path) != u"\\Windows\\StartUp") return TRUE;
    if (g_startup == Startup::Missing) {
        path[0] = 0;
        return FALSE;
    }
    lstrcpynW(path, g_startupPath.c_str(), MAX_PATH);
    return TRUE;
}

void SettingsTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start());
    ASSERT_TRUE(UseEmbeddedResources());
    // Installed beside the launcher, as devctl install puts it.
    PlaceProgramAt(u"\\Program Files\\Orbilo\\kivset.exe");
    g_app.hInstance = GetModuleHandleW(nullptr);
    g_app.hResources = g_app.hInstance;
    g_app.title = DuplicateString(u"Orbilo");
    WCHAR folder[MAX_PATH];
    ASSERT_TRUE(GetSpecialFolderPath(nullptr, CSIDL_PROGRAMS, folder));
    g_app.defaultMenuFolder = DuplicateString(folder);
    // The pages' buffers live as long as the process: every test starts afresh.
    folderFilter[0] = 0;
    bitmapFilter[0] = 0;
    startupLinkFound = 0;
    g_startup = Startup::Real;
    INITCOMMONCONTROLSEX controls = {8, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);

    g_reloads = 0;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = LauncherProc;
    wc.lpszClassName = u"Orbilo";
    ASSERT_NE(RegisterClassW(&wc), 0);
    launcher_ = CreateWindowExW(0, u"Orbilo", u"Orbilo", 0, -30, -30, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(launcher_, nullptr);
}

void SettingsTest::TearDown() {
    for (auto& pending : g_pending) KillTimer(nullptr, pending.first);
    g_pending.clear();
    g_startup = Startup::Real;
    EndLauncher();
    FreeSettings();
    FreeAppString(&g_app.title);
    FreeAppString(&g_app.defaultMenuFolder);
    if (g_app.hResources != g_app.hInstance) FreeLibrary(g_app.hResources);
    g_app.hResources = g_app.hInstance;
    DeviceTest::TearDown();
}

void SettingsTest::RunSheet(std::function<void(HWND sheet)> script) {
    closed_ = false;
    Later([this, script] {
        HWND sheet = FindSheet();
        ASSERT_NE(sheet, nullptr) << "no sheet up";
        script(sheet);
        if (!closed_ && IsWindow(sheet)) PressCancel(sheet);
    });
    RunSettingsSheet(nullptr);
    EXPECT_EQ(FindSheet(), nullptr) << "the sheet outlived its run";
}

UINT_PTR SettingsTest::Later(std::function<void()> action, UINT delayMs) {
    UINT_PTR id = SetTimer(nullptr, 0, delayMs, RunPending);
    EXPECT_NE(id, 0u);
    if (id) g_pending[id] = std::move(action);
    return id;
}

bool SettingsTest::CancelLater(UINT_PTR id) {
    KillTimer(nullptr, id);
    return g_pending.erase(id) != 0;
}

void SettingsTest::SetStartupFolder(const char16_t* path) {
    g_startup = path ? Startup::Chosen : Startup::Missing;
    g_startupPath = path ? path : u"";
}

HWND SettingsTest::FindSheet() {
    WCHAR caption[64];
    if (LoadResourceString(IDS_SHEETCAPTION, caption, 64) == 0) return nullptr;
    return FindWindowW(u"Dialog", caption);
}

HWND SettingsTest::ShowPage(HWND sheet, int index) {
    SendMessageW(sheet, PSM_SETCURSEL, WPARAM(index), 0);
    return CurrentPage(sheet);
}

void SettingsTest::PressOk(HWND sheet) {
    closed_ = true;
    SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
}

void SettingsTest::PressCancel(HWND sheet) {
    closed_ = true;
    SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

std::u16string SettingsTest::Text(HWND page, int id) {
    WCHAR text[MAX_PATH + 8] = {0};
    GetDlgItemTextW(page, id, text, MAX_PATH + 8);
    return text;
}

std::u16string SettingsTest::ReadAndCloseBox() {
    HWND box = FindWindowW(u"Dialog", u"Orbilo");
    if (!box) return u"";
    WCHAR text[512] = {0};
    HWND label = GetWindow(box, GW_CHILD);
    if (label) GetWindowTextW(label, text, 512);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    return text;
}

bool SettingsTest::BoxShowsStopIcon() {
    HWND box = FindWindowW(u"Dialog", u"Orbilo");
    if (!box) return false;
    UpdateWindow(box);
    HDC dc = GetDC(box);
    // The icon's square sits below the caption at the box's left margin.
    int red = 0;
    for (int y = 20; y < 70; ++y) {
        for (int x = 0; x < 50; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) > 150 && GetGValue(c) < 60 && GetBValue(c) < 60) ++red;
        }
    }
    ReleaseDC(box, dc);
    return red > 100;
}

std::string SettingsTest::ReadHostFile(const char* hostFile) {
    std::ifstream in(hostFile, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void SettingsTest::UseResourceLibrary(const char* hostFile) {
    std::string bytes = ReadHostFile(hostFile);
    ASSERT_FALSE(bytes.empty()) << hostFile;
    WriteHostFile("Program Files/Orbilo/kivra.dll", bytes);
    ASSERT_TRUE(BindResourceModule());
}

int SettingsTest::Reloads() {
    PumpQueue();
    return g_reloads;
}

void SettingsTest::EndLauncher() {
    if (launcher_) DestroyWindow(launcher_);
    launcher_ = nullptr;
}

bool SettingsTest::ReadString(LPCWSTR name, std::u16string* text) {
    WCHAR buffer[MAX_PATH];
    if (QueryRegString(HKEY_CURRENT_USER, SettingsKey, name, buffer, MAX_PATH) != ERROR_SUCCESS) return false;
    *text = buffer;
    return true;
}

bool SettingsTest::ReadDword(LPCWSTR name, DWORD* value) {
    return QueryRegDword(HKEY_CURRENT_USER, SettingsKey, name, value) == ERROR_SUCCESS;
}

void SettingsTest::WriteString(LPCWSTR name, const std::u16string& text) {
    ASSERT_EQ(SetRegString(HKEY_CURRENT_USER, SettingsKey, name, text.c_str()), ERROR_SUCCESS);
}

void SettingsTest::WriteDword(LPCWSTR name, DWORD value) {
    ASSERT_EQ(SetRegDword(HKEY_CURRENT_USER, SettingsKey, name, value), ERROR_SUCCESS);
}
