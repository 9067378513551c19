// The windows of this process and the identity every device window carries
// in its X properties, so that other processes can find and inspect it.
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <unordered_map>

#include "device.h"
#include "gwe/window.h"
#include "kernel/text.h"
#include "x11/driver.h"

namespace {

// Lookups that stay quick with many windows: by id, by the window a child
// or an owned window hangs on, and in creation order.
struct Table {
    std::unordered_map<XId, WindowRecord*> byId;
    std::unordered_map<HWND, std::vector<WindowRecord*>> byRelative;  // parent or owner
    std::map<uint64_t, WindowRecord*> ordered;                        // by creation number
    uint64_t made = 0;
    // Windows still there when the process ends go with it, without messages.
    ~Table() {
        for (auto& entry : ordered) delete entry.second;
    }
};

Table& Windows() {
    static Table table;
    return table;
}

HWND RelativeOf(const WindowRecord* record) { return record->parent ? record->parent : record->owner; }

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

namespace {

void UnlinkChild(WindowRecord* w) {
    WindowRecord* parent = ListingParent(w);
    if (!parent) return;
    (w->above ? w->above->below : parent->topChild) = w->below;
    (w->below ? w->below->above : parent->bottomChild) = w->above;
    w->above = w->below = nullptr;
}

// Puts an unlinked child right above `next` (at the bottom for null).
void LinkChildAbove(WindowRecord* parent, WindowRecord* w, WindowRecord* next) {
    w->below = next;
    w->above = next ? next->above : parent->bottomChild;
    (w->above ? w->above->below : parent->topChild) = w;
    (next ? next->above : parent->bottomChild) = w;
}

}  // namespace

WindowRecord* ListingParent(const WindowRecord* child) {
    return child->parent ? LocalWindow(child->parent) : nullptr;
}

void StackLocalChild(WindowRecord* w, ChildPlace place) {
    WindowRecord* parent = ListingParent(w);
    if (!parent) return;
    UnlinkChild(w);
    LinkChildAbove(parent, w, place == kChildOnTop ? parent->topChild : nullptr);
}

void StackLocalChildBelow(WindowRecord* w, WindowRecord* sibling) {
    WindowRecord* parent = ListingParent(w);
    if (!parent || w == sibling || ListingParent(sibling) != parent) return;
    UnlinkChild(w);
    LinkChildAbove(parent, w, sibling->below);
}

void AddLocalWindow(WindowRecord* record) {
    Table& t = Windows();
    record->order = ++t.made;
    t.byId[record->id] = record;
    t.ordered[record->order] = record;
    if (HWND relative = RelativeOf(record)) t.byRelative[relative].push_back(record);
    // A new child goes under its older siblings, as on the server.
    if (WindowRecord* parent = ListingParent(record)) LinkChildAbove(parent, record, nullptr);
}

void RemoveLocalWindow(WindowRecord* record) {
    Table& t = Windows();
    UnlinkChild(record);
    t.byId.erase(record->id);
    t.ordered.erase(record->order);
    if (HWND relative = RelativeOf(record)) {
        auto it = t.byRelative.find(relative);
        if (it != t.byRelative.end()) {
            // Windows mostly go newest first: look from the end.
            auto& v = it->second;
            auto at = std::find(v.rbegin(), v.rend(), record);
            if (at != v.rend()) v.erase(std::next(at).base());
            if (v.empty()) t.byRelative.erase(it);
        }
    }
}

std::vector<WindowRecord*> LocalWindows() {
    std::vector<WindowRecord*> result;
    result.reserve(Windows().ordered.size());
    for (auto& entry : Windows().ordered) result.push_back(entry.second);
    return result;
}

WindowRecord* NewestLocalWindowOn(HWND relative) {
    auto it = Windows().byRelative.find(relative);
    if (it == Windows().byRelative.end()) return nullptr;
    for (auto w = it->second.rbegin(); w != it->second.rend(); ++w)
        if (!(*w)->destroying) return *w;
    return nullptr;
}

std::vector<WindowRecord*> LocalWindowsOn(HWND relative, bool owned) {
    std::vector<WindowRecord*> result;
    auto it = Windows().byRelative.find(relative);
    if (it == Windows().byRelative.end()) return result;
    for (WindowRecord* w : it->second)
        if (!w->destroying && (owned ? w->owner == relative : w->parent == relative)) result.push_back(w);
    return result;
}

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
    return TakeWindowInfo(AskWindowInfo(ToXId(hwnd)), info);
}

DrvQuestion AskWindowInfo(XId id) { return DrvAskNumbers(id, kInfo); }

bool TakeWindowInfo(DrvQuestion question, WindowInfo* info) {
    std::vector<uint32_t> v;
    if (!DrvTakeNumbers(question, &v) || v.size() < 8) return false;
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

XId XParentOfWindow(XId window) {
    if (WindowRecord* w = LocalWindow(ToHwnd(window))) return w->parent ? ToXId(w->parent) : DrvScreenWindow();
    return DrvParent(window);
}

std::vector<HWND> DeviceChildren(XId parent) {
    std::vector<HWND> result;
    std::vector<XId> children = DrvChildren(parent);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (IsDeviceWindow(ToHwnd(*it))) result.push_back(ToHwnd(*it));
    return result;
}
