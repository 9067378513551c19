// The windows of this process and the identity every device window carries
// in its X properties, so that other processes can find and inspect it.
#include <unistd.h>

#include <algorithm>
#include <unordered_map>

#include "device.h"
#include "gwe/window.h"
#include "kernel/text.h"
#include "x11/driver.h"

namespace {

struct Table {
    std::unordered_map<XId, WindowRecord*> byId;
    std::vector<WindowRecord*> ordered;
    // Windows still there when the process ends go with it, without messages.
    ~Table() {
        for (WindowRecord* w : ordered) delete w;
    }
};

Table& Windows() {
    static Table table;
    return table;
}

const char kInfo[] = "_DEVICE_INFO";
const char kClass[] = "_DEVICE_CLASS";
const char kText[] = "_DEVICE_TEXT";

}  // namespace

bool GweReady() {
    if (DrvOpen()) return true;
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

WindowRecord* LocalWindow(HWND hwnd) {
    if (!IsWindowHandleValue(hwnd)) return nullptr;
    auto it = Windows().byId.find(ToXId(hwnd));
    return it == Windows().byId.end() ? nullptr : it->second;
}

void AddLocalWindow(WindowRecord* record) {
    Windows().byId[record->id] = record;
    Windows().ordered.push_back(record);
}

void RemoveLocalWindow(WindowRecord* record) {
    Windows().byId.erase(record->id);
    auto& v = Windows().ordered;
    v.erase(std::remove(v.begin(), v.end(), record), v.end());
}

std::vector<WindowRecord*> LocalWindows() { return Windows().ordered; }

bool ReadWindowInfo(HWND hwnd, WindowInfo* info) {
    if (WindowRecord* w = LocalWindow(hwnd)) {
        info->style = w->style;
        info->exStyle = w->exStyle;
        info->pid = DWORD(getpid());
        info->owner = w->owner;
        info->rect = w->rect;
        return true;
    }
    if (!IsWindowHandleValue(hwnd) || !GweReady()) return false;
    std::vector<uint32_t> v;
    if (!DrvGetNumbers(ToXId(hwnd), kInfo, &v) || v.size() < 8) return false;
    info->style = v[0];
    info->exStyle = v[1];
    info->pid = v[2];
    info->owner = ToHwnd(v[3]);
    info->rect = {LONG(int32_t(v[4])), LONG(int32_t(v[5])), LONG(int32_t(v[4]) + int32_t(v[6])),
                  LONG(int32_t(v[5]) + int32_t(v[7]))};
    return true;
}

bool ReadWindowClass(HWND hwnd, std::u16string* name) {
    if (WindowRecord* w = LocalWindow(hwnd)) {
        *name = w->cls->name;
        return true;
    }
    std::string utf8;
    if (!IsWindowHandleValue(hwnd) || !GweReady() || !DrvGetText(ToXId(hwnd), kClass, &utf8)) return false;
    *name = FromUtf8(utf8);
    return true;
}

bool ReadWindowText(HWND hwnd, std::u16string* text) {
    if (WindowRecord* w = LocalWindow(hwnd)) {
        *text = w->text;
        return true;
    }
    std::string utf8;
    if (!IsWindowHandleValue(hwnd) || !GweReady() || !DrvGetText(ToXId(hwnd), kText, &utf8)) return false;
    *text = FromUtf8(utf8);
    return true;
}

void PublishWindowInfo(const WindowRecord* w) {
    const RECT& r = w->rect;
    DrvSetNumbers(w->id, kInfo,
                  {w->style, w->exStyle, uint32_t(getpid()), ToXId(w->owner), uint32_t(r.left), uint32_t(r.top),
                   uint32_t(r.right - r.left), uint32_t(r.bottom - r.top)});
    DrvFlush();  // other processes see the change at once, not at the next wait
}

void PublishWindowText(const WindowRecord* w) {
    DrvSetText(w->id, kText, ToUtf8(w->text));
    DrvSetText(w->id, kClass, ToUtf8(w->cls->name));
    DrvFlush();
}

bool IsDeviceWindow(HWND hwnd) {
    if (LocalWindow(hwnd)) return true;
    WindowInfo info;
    return ReadWindowInfo(hwnd, &info);
}

std::vector<HWND> DeviceChildren(XId parent) {
    std::vector<HWND> result;
    std::vector<XId> children = DrvChildren(parent);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (IsDeviceWindow(ToHwnd(*it))) result.push_back(ToHwnd(*it));
    return result;
}
