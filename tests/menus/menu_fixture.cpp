#include "menu_fixture.h"

#include "menus/tracking_state.h"
#include "message_queue.h"

std::vector<UINT> PopupMenuTest::commands;
std::vector<DrawnItem> PopupMenuTest::drawn;
int PopupMenuTest::measured = 0;
std::function<void(const DRAWITEMSTRUCT*)> PopupMenuTest::onDraw;
std::function<void(HWND, WPARAM, LPARAM)> PopupMenuTest::onIdle;

namespace {
std::function<void()> pendingAction;
UINT_PTR pendingTimer = 0;
}  // namespace

void PopupMenuTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start());
    commands.clear();
    drawn.clear();
    measured = 0;
    onDraw = nullptr;
    onIdle = nullptr;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"MenuOwner";
    ASSERT_NE(RegisterClassW(&wc), 0);
    owner_ = CreateWindowExW(0, u"MenuOwner", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
}

void PopupMenuTest::TearDown() {
    if (pendingTimer) KillTimer(nullptr, pendingTimer);
    pendingTimer = 0;
    pendingAction = nullptr;
    onDraw = nullptr;
    onIdle = nullptr;
    DeviceTest::TearDown();
}

void PopupMenuTest::Soon(std::function<void()> action, UINT delayMs) {
    pendingAction = std::move(action);
    pendingTimer = SetTimer(nullptr, 0, delayMs, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        pendingTimer = 0;
        auto action = std::move(pendingAction);
        pendingAction = nullptr;
        if (action) action();
    });
}

std::vector<HWND> PopupMenuTest::PopupWindows() {
    std::vector<HWND> found;
    if (Tracking* tracking = CurrentTracking()) {
        for (const PopupLevel& level : tracking->levels) found.push_back(level.window);
    }
    return found;
}

void PopupMenuTest::Drain() {
    DispatchQueued();
}

LRESULT CALLBACK PopupMenuTest::OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        commands.push_back(LOWORD(wParam));
        return 0;
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        ++measured;
        item->itemWidth = 100;
        item->itemHeight = 20;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        drawn.push_back({item->itemID, item->itemState, item->itemData, GetBkColor(item->hDC), GetTextColor(item->hDC),
                         item->rcItem});
        if (onDraw) onDraw(item);
        return TRUE;
    }
    case WM_ENTERIDLE:
        if (!onIdle) break;
        onIdle(hwnd, wParam, lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
