// devctl's screen commands: list the windows, post a message, tap the
// screen, save a screenshot, press or assign a hardware button.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "devctl/command.h"
#include "devctl/png_writer.h"
#include "device.h"
#include "gwe/buttons.h"
#include "gwe/screen_tools.h"
#include "kernel/text.h"

namespace {

bool OpenScreen() {
    if (ConnectScreen()) return true;
    fprintf(stderr, "devctl: no device screen (is DISPLAY set?)\n");
    return false;
}

bool ParseNumber(const char* text, long long* value) {
    char* end;
    *value = strtoll(text, &end, 0);
    return *text && !*end;
}

// Text in double quotes, with quotes, backslashes and control characters escaped.
std::string Quoted(const std::u16string& text) {
    std::string out = "\"";
    for (char c : ToUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02x", unsigned(static_cast<unsigned char>(c)));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void ListWindows(HWND parent, bool topLevel) {
    for (HWND hwnd = GetWindow(parent, GW_CHILD); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        WCHAR cls[256] = {}, text[512] = {};
        GetClassNameW(hwnd, cls, 256);
        GetWindowTextW(hwnd, text, 512);
        RECT r = {};
        GetWindowRect(hwnd, &r);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        printf("handle=0x%08lx class=%s text=%s x=%ld y=%ld width=%ld height=%ld parent=0x%08lx pid=%lu visible=%d\n",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)), Quoted(cls).c_str(),
               Quoted(text).c_str(), long(r.left), long(r.top), long(r.right - r.left), long(r.bottom - r.top),
               topLevel ? 0ul : static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)),
               static_cast<unsigned long>(pid), IsWindowVisible(hwnd) ? 1 : 0);
        ListWindows(hwnd, false);
    }
}

int Windows(int argc, char**) {
    if (argc != 0) return DevctlUsage();
    if (!OpenScreen()) return kExitFailure;
    ListWindows(GetDesktopWindow(), true);
    return kExitOk;
}

int Post(int argc, char** argv) {
    long long message, wParam = 0, lParam = 0;
    if ((argc != 2 && argc != 4) || !ParseNumber(argv[1], &message) ||
        (argc == 4 && (!ParseNumber(argv[2], &wParam) || !ParseNumber(argv[3], &lParam))))
        return DevctlUsage();
    if (!OpenScreen()) return kExitFailure;
    HWND hwnd = FindWindowW(FromUtf8(argv[0]).c_str(), nullptr);
    if (!hwnd) {
        fprintf(stderr, "devctl: no window of class \"%s\"\n", argv[0]);
        return kExitNotFound;
    }
    if (!PostMessageW(hwnd, UINT(message), WPARAM(wParam), LPARAM(lParam))) {
        fprintf(stderr, "devctl: the message could not be posted\n");
        return kExitFailure;
    }
    return kExitOk;
}

int Tap(int argc, char** argv) {
    long long x, y;
    if (argc != 2 || !ParseNumber(argv[0], &x) || !ParseNumber(argv[1], &y)) return DevctlUsage();
    if (!OpenScreen()) return kExitFailure;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (x < 0 || y < 0 || x >= width || y >= height) {
        fprintf(stderr, "devctl: %lld,%lld is not on the %dx%d screen\n", x, y, width, height);
        return kExitFailure;
    }
    TapScreen(int(x), int(y), true);
    TapScreen(int(x), int(y), false);
    return kExitOk;
}

int Screenshot(int argc, char** argv) {
    if (argc != 1) return DevctlUsage();
    if (!OpenScreen()) return kExitFailure;
    std::vector<uint32_t> pixels;
    int width, height;
    if (!ReadScreen(&pixels, &width, &height)) {
        fprintf(stderr, "devctl: the screen could not be read\n");
        return kExitFailure;
    }
    std::string error;
    if (!WritePng(argv[0], pixels, width, height, &error)) {
        fprintf(stderr, "devctl: %s: %s\n", argv[0], error.c_str());
        return kExitFailure;
    }
    return kExitOk;
}

bool ParseButton(const char* text, int* n) {
    long long value;
    if (!ParseNumber(text, &value) || value < 1 || value > 4) return false;
    *n = int(value);
    return true;
}

int Button(int argc, char** argv) {
    int n;
    if (argc != 1 || !ParseButton(argv[0], &n)) return DevctlUsage();
    if (!OpenScreen()) return kExitFailure;
    switch (PressHardwareButton(n)) {
    case kButtonToWindow: printf("hotkey\n"); return kExitOk;
    case kButtonStartedProgram: printf("started\n"); return kExitOk;
    case kButtonUnassigned: fprintf(stderr, "devctl: button %d has no program and no hotkey\n", n); return kExitNotFound;
    default: fprintf(stderr, "devctl: the press of button %d failed\n", n); return kExitFailure;
    }
}

int Assign(int argc, char** argv) {
    int n;
    if (argc != 2 || !ParseButton(argv[0], &n)) return DevctlUsage();
    ConnectScreen();  // without a screen the registry is still written
    if (!AssignHardwareButton(n, FromUtf8(argv[1]))) {
        fprintf(stderr, "devctl: the assignment could not be written\n");
        return kExitFailure;
    }
    return kExitOk;
}

DevctlCommand windowsCommand("windows", "windows", Windows);
DevctlCommand postCommand("post", "post CLASS MESSAGE [WPARAM LPARAM]", Post);
DevctlCommand tapCommand("tap", "tap X Y", Tap);
DevctlCommand screenshotCommand("screenshot", "screenshot FILE.png", Screenshot);
DevctlCommand buttonCommand("button", "button N", Button);
DevctlCommand assignCommand("assign", "assign N PROGRAM", Assign);

}  // namespace
