// The start button on the taskbar. Its geometry lives in g_app; its
// pictures are loaded by PlaceStartButton and freed before every new choice.
#include "startbutton.h"

#include "appstate.h"
#include "errorreport.h"
#include "kivra_res.h"
#include "launcher_ids.h"
#include "shellhelpers.h"

const WCHAR WisBarKey[] = u"Software\\WIS\\WIS Bar";

namespace {

enum {
    kBarHeight = 26,
    kDefaultWidthPocketPC = 25,
    kDefaultWidthOther = 23,
    kDisplaysLogo = 2,
    kUsesBackground = 1,
    kFileHeaderSize = 14,
    kInfoHeaderSize = 40,
};

LONG ReadLittleLong(const BYTE* bytes) {
    return (LONG)((DWORD)bytes[0] | ((DWORD)bytes[1] << 8) | ((DWORD)bytes[2] << 16) | ((DWORD)bytes[3] << 24));
}

// A path value of WIS Bar, or an empty path. A value that fills all 260
// characters without a terminator is no path that fits: cutting it would
// name another file, so it counts as unreadable.
void ReadWisBarPath(LPCWSTR name, WCHAR* path) {
    if (QueryRegString(HKEY_CURRENT_USER, WisBarKey, name, path, MAX_PATH) != ERROR_SUCCESS) path[0] = 0;
}

void PaintStartButton(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) {
        EndPaint(hwnd, &paint);
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    HGDIOBJ original = nullptr;
    if (g_app.hbmWisBackground) {
        original = SelectObject(memory, g_app.hbmWisBackground);
        BitBlt(dc, 0, 0, width, height, memory, 0, g_app.yStartButton, SRCCOPY);
    }
    if (g_app.hbmStartButton) {
        HGDIOBJ previous = SelectObject(memory, g_app.hbmStartButton);
        if (!original) original = previous;
        if (g_app.hbmWisBackground) {
            COLORREF transparent = GetPixel(memory, 0, g_app.cyStartButton - 1);
            TransparentImage(dc, 0, 0, width, height, memory, 0, 0, width, height, transparent);
        } else {
            BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        }
    }
    // The pictures must not stay selected into a context that goes away.
    if (original) SelectObject(memory, original);
    DeleteDC(memory);
    EndPaint(hwnd, &paint);
}

}  // namespace

BOOL FindWisBar() {
    if (!g_app.hwndTaskbar) return FALSE;
    for (HWND child = GetWindow(g_app.hwndTaskbar, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR className[20];
        if (GetClassNameW(child, className, 20) == 0) continue;
        if (lstrcmpW(className, u"WisBarClass") == 0) return TRUE;
    }
    return FALSE;
}

HBITMAP ChooseStartButtonBitmap() {
    WCHAR logo[MAX_PATH] = {0};
    DWORD displayItems = 0;
    if ((g_app.flags & wisBarPresent) &&
        QueryRegDword(HKEY_CURRENT_USER, WisBarKey, u"DisplayItems", &displayItems) == ERROR_SUCCESS) {
        if (displayItems & kDisplaysLogo) {
            ReadWisBarPath(u"LogoImage", logo);
        } else {
            WCHAR text[MAX_PATH];
            if (LoadStringW(g_app.hResources, IDS_WISBARLOGO, text, MAX_PATH) == 0) text[0] = 0;
            MessageBoxW(g_app.hwndMain, text, g_app.title, MB_OK | MB_ICONEXCLAMATION);
        }
        if (displayItems & kUsesBackground) {
            WCHAR background[MAX_PATH] = {0};
            ReadWisBarPath(u"ImageFile", background);
            if (background[0]) g_app.hbmWisBackground = LoadBmpFile(background, nullptr, nullptr);
        }
    }

    LPCWSTR path = logo[0] ? logo : g_app.startButtonBitmap;
    if (path && path[0]) {
        HBITMAP bitmap = LoadBmpFile(path, &g_app.cxStartButton, &g_app.cyStartButton);
        if (bitmap) {
            // The button is as big as the picture decoded. A top-down picture
            // stores its height negated, and a file with the short older
            // header holds other fields where the sizes of the longer one
            // lie (a 16 x 16 picture would ask for a button of a million
            // pixels square).
            BITMAP size;
            if (GetObjectW(bitmap, sizeof size, &size)) {
                g_app.cxStartButton = size.bmWidth;
                g_app.cyStartButton = size.bmHeight;
            }
            return bitmap;
        }
    }
    HBITMAP bitmap = LoadBitmapW(g_app.hInstance, MAKEINTRESOURCEW(IDB_STARTBUTTON));
    g_app.cxStartButton = GetPlatformType() == 2 ? kDefaultWidthPocketPC : kDefaultWidthOther;
    g_app.cyStartButton = kBarHeight;
    return bitmap;
}

HBITMAP LoadBmpFile(LPCWSTR path, INT* width, INT* height) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE || !file) return nullptr;
    BYTE header[kFileHeaderSize + kInfoHeaderSize];
    DWORD read = 0;
    BOOL accepted = FALSE;
    // A file shorter than both headers has no size to give: it is refused
    // like one that does not begin with "BM".
    if (ReadFile(file, header, kFileHeaderSize, &read, nullptr) && read == kFileHeaderSize && header[0] == 'B' &&
        header[1] == 'M') {
        read = 0;
        accepted = ReadFile(file, header + kFileHeaderSize, kInfoHeaderSize, &read, nullptr) &&
                   read == kInfoHeaderSize;
    }
    CloseHandle(file);
    if (!accepted) return nullptr;
    HBITMAP bitmap = SHLoadDIBitmap(path);
    if (width) *width = ReadLittleLong(header + 18);
    if (height) *height = ReadLittleLong(header + 22);
    return bitmap;
}

void PlaceStartButton() {
    g_app.hbmStartButton = ChooseStartButtonBitmap();
    if (!g_app.hbmStartButton) {
        ReportError(IDS_INITFAILED, __FILE__, __LINE__);
        return;
    }
    g_app.yStartButton = 0;
    if (g_app.cyStartButton < kBarHeight && (g_app.flags & wisBarPresent)) {
        g_app.yStartButton = (kBarHeight - g_app.cyStartButton) / 2;
    }
    MoveWindow(g_app.hwndStartButton, 0, g_app.yStartButton, g_app.cxStartButton, g_app.cyStartButton, TRUE);
    SetWindowPos(g_app.hwndStartButton, HWND_TOPMOST, 0, g_app.yStartButton, g_app.cxStartButton,
                 g_app.cyStartButton, SWP_SHOWWINDOW);
    InvalidateRect(g_app.hwndStartButton, nullptr, TRUE);
}

void ParkStartButton() {
    MoveWindow(g_app.hwndStartButton, -30, -30, 10, 10, FALSE);
}

void FreeStartButtonBitmaps() {
    if (g_app.hbmStartButton) {
        DeleteObject(g_app.hbmStartButton);
        g_app.hbmStartButton = nullptr;
    }
    if (g_app.hbmWisBackground) {
        DeleteObject(g_app.hbmWisBackground);
        g_app.hbmWisBackground = nullptr;
    }
}

LRESULT CALLBACK StartButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        g_app.hwndStartButton = nullptr;
        return 0;
    case WM_PAINT:
        PaintStartButton(hwnd);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        PostMessageW(g_app.hwndMain, WMU_SHOWMENU, 0, 0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
