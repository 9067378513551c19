#include "launcher_fixture.h"

#include "menuitem.h"
#include "program_hooks.h"

namespace {

std::function<void()> pendingAction;

void PutLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

LRESULT CALLBACK TestMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) return MeasureMenuItem(hwnd, (MEASUREITEMSTRUCT*)lParam);
    if (message == WM_DRAWITEM) return DrawMenuItem((const DRAWITEMSTRUCT*)lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::string MakeBmp(int width, int height, uint32_t rgb, int64_t bottomLeftRgb) {
    int rows = height < 0 ? -height : height;
    int stride = (width * 3 + 3) & ~3;
    std::string pixels;
    for (int row = 0; row < rows; ++row) {  // as stored
        bool bottom = height > 0 ? row == 0 : row == rows - 1;
        for (int x = 0; x < width; ++x) {
            uint32_t c = (bottom && x == 0 && bottomLeftRgb >= 0) ? uint32_t(bottomLeftRgb) : rgb;
            pixels += char(c & 0xFF);
            pixels += char((c >> 8) & 0xFF);
            pixels += char((c >> 16) & 0xFF);
        }
        pixels.append(size_t(stride - width * 3), '\0');
    }
    std::string out = "BM";
    PutLittle(out, uint32_t(54 + pixels.size()), 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 54, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, uint32_t(width), 4);
    PutLittle(out, uint32_t(height), 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    PutLittle(out, 0, 4);
    PutLittle(out, uint32_t(pixels.size()), 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    return out + pixels;
}

std::string WithCoreHeader(const std::string& bmp) {
    auto read = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(bmp[at + i])) << (8 * i);
        return v;
    };
    const std::string pixels = bmp.substr(54);
    std::string out = "BM";
    PutLittle(out, uint32_t(26 + pixels.size()), 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 26, 4);
    PutLittle(out, 12, 4);
    PutLittle(out, read(18, 4), 2);  // width
    PutLittle(out, read(22, 4), 2);  // height
    PutLittle(out, 1, 2);
    PutLittle(out, read(28, 2), 2);  // bits per pixel
    return out + pixels;
}

void LauncherTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start());
    ASSERT_TRUE(UseEmbeddedResources());
    g_app.hInstance = GetModuleHandleW(nullptr);
    g_app.hResources = g_app.hInstance;
    g_app.title = DuplicateString(u"Orbilo");
    SHFILEINFO info;
    g_app.hSysImageList =
        (HIMAGELIST)SHGetFileInfo(u"\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    ImageList_GetIconSize(g_app.hSysImageList, &g_app.cxIcon, &g_app.cyIcon);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TestMainProc;
    wc.lpszClassName = u"Orbilo";
    ASSERT_NE(RegisterClassW(&wc), 0);
    g_app.hwndMain = CreateWindowExW(0, u"Orbilo", u"Orbilo", 0, -30, -30, 10, 10, nullptr, nullptr,
                                     g_app.hInstance, nullptr);
    ASSERT_NE(g_app.hwndMain, nullptr);
}

void LauncherTest::TearDown() {
    pendingAction = nullptr;
    FreeAppString(&g_app.title);
    FreeAppString(&g_app.defaultMenuFolder);
    FreeSettings();
    DeviceTest::TearDown();
}

HWND LauncherTest::MakeTaskbar() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"HHTaskBar";
    wc.hbrBackground = (HBRUSH)(COLOR_ACTIVECAPTION + 1);
    RegisterClassW(&wc);
    g_app.hwndTaskbar = CreateWindowExW(0, u"HHTaskBar", u"", WS_POPUP | WS_VISIBLE, 0, 0,
                                        GetSystemMetrics(SM_CXSCREEN), 26, nullptr, nullptr, nullptr, nullptr);
    return g_app.hwndTaskbar;
}

void LauncherTest::Soon(std::function<void()> action, UINT delayMs) {
    pendingAction = std::move(action);
    SetTimer(nullptr, 0, delayMs, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        auto action = std::move(pendingAction);
        pendingAction = nullptr;
        if (action) action();
    });
}

std::u16string LauncherTest::ReadAndCloseBox(LPCWSTR caption) {
    HWND box = FindWindowW(u"Dialog", caption);
    if (!box) return u"";
    WCHAR text[512] = {0};
    HWND label = GetWindow(box, GW_CHILD);
    if (label) GetWindowTextW(label, text, 512);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    return text;
}
