// The message loop's source of messages. GetMessageW sleeps in poll() on the
// X connection until the next timer is due: an idle program does not wake.
// Order of retrieval: posted and input messages, then WM_QUIT, then WM_PAINT,
// then WM_TIMER.
#include "gwe/queue.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <deque>

#include "device.h"
#include "gwe/activation.h"
#include "gwe/pointer_messages.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "kernel/idle_release.h"
#include "x11/driver.h"

namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    TIMERPROC proc;
    uint64_t due;
};

struct Queue {
    std::deque<MSG> messages;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    long wakeups = 0;
    UINT_PTR nextTimerId = 0x7000;
    MSG last = {};
};

Queue& Q() {
    static Queue q;
    return q;
}

bool Matches(const MSG& msg, HWND filter, UINT low, UINT high) {
    if (filter && msg.hwnd != filter) {
        // Messages of the filter window's children count as its own.
        WindowRecord* w = LocalWindow(msg.hwnd);
        while (w && w->parent && w->parent != filter) w = LocalWindow(w->parent);
        if (!w || w->parent != filter) return false;
    }
    if (low == 0 && high == 0) return true;
    return msg.message >= low && msg.message <= high;
}

void PumpDriver() {
    if (!DrvIsOpen()) return;
    DrvEvent event;
    while (DrvNextEvent(&event)) HandleDriverEvent(event);
}

bool TakePaint(MSG* msg, HWND filter, UINT low, UINT high) {
    for (WindowRecord* w : LocalWindows()) {
        if (w->update.right <= w->update.left || w->update.bottom <= w->update.top) continue;
        MSG paint = {ToHwnd(w->id), WM_PAINT, 0, 0, GetTickCount(), {}};
        if (!Matches(paint, filter, low, high) || !IsWindowVisible(paint.hwnd)) continue;
        *msg = paint;
        return true;
    }
    return false;
}

bool TakeTimer(MSG* msg, HWND filter, UINT low, UINT high, bool remove) {
    const uint64_t now = SteadyMilliseconds();
    for (Timer& t : Q().timers) {
        if (t.due > now) continue;
        MSG timer = {t.hwnd, WM_TIMER, t.id, LPARAM(reinterpret_cast<intptr_t>(t.proc)), GetTickCount(), {}};
        if (!Matches(timer, filter, low, high)) continue;
        if (remove) t.due = now + t.interval;
        *msg = timer;
        return true;
    }
    return false;
}

int WaitTimeout() {
    if (Q().timers.empty()) return -1;
    uint64_t next = UINT64_MAX;
    for (const Timer& t : Q().timers) next = std::min(next, t.due);
    const uint64_t now = SteadyMilliseconds();
    return next <= now ? 0 : int(std::min<uint64_t>(next - now, 1u << 30));
}

void Wait() {
    DropAskedOnTap();
    DrvFlush();
    // Looking for paint may have asked the server and read events with the answer.
    if (DrvEventsQueued()) return;
    AskAheadWhileIdle();
    if (DrvEventsQueued()) return;
    ReleaseIdleMemory();
    // What is let go of after a quiet while goes then, not at the next tap.
    int timeout = WaitTimeout();
    const int release = IdleReleaseDueIn();
    if (release >= 0 && (timeout < 0 || release < timeout)) timeout = release;
    pollfd fd = {DrvConnectionFd(), POLLIN, 0};
    poll(&fd, fd.fd >= 0 ? 1 : 0, timeout);
    ++Q().wakeups;
}

TIMERPROC RegisteredTimerProc(LPARAM value) {
    for (const Timer& t : Q().timers)
        if (t.proc && LPARAM(reinterpret_cast<intptr_t>(t.proc)) == value) return t.proc;
    return nullptr;
}

// One pass for a message; waits when asked and there is none.
bool Fetch(MSG* msg, HWND filter, UINT low, UINT high, bool remove, bool wait) {
    for (;;) {
        PumpDriver();
        auto& messages = Q().messages;
        if (messages.empty()) NoteQueueEmpty();
        for (auto it = messages.begin(); it != messages.end(); ++it) {
            if (!Matches(*it, filter, low, high)) continue;
            *msg = *it;
            if (remove) {
                messages.erase(it);
                NoteMessageTaken(*msg);
            }
            return true;
        }
        if (Q().quit && ((low == 0 && high == 0) || (WM_QUIT >= low && WM_QUIT <= high))) {
            *msg = {nullptr, WM_QUIT, WPARAM(Q().quitCode), 0, GetTickCount(), {}};
            if (remove) Q().quit = false;
            return true;
        }
        if (TakePaint(msg, filter, low, high)) return true;
        if (TakeTimer(msg, filter, low, high, remove)) return true;
        if (!wait) return false;
        Wait();
    }
}

}  // namespace

uint64_t SteadyMilliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

long GweWakeups() { return Q().wakeups; }

void QueueMessage(const MSG& msg) { Q().messages.push_back(msg); }
void QueueMessageFirst(const MSG& msg) { Q().messages.push_front(msg); }

extern "C" BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    // A fetch that fails leaves WM_NULL for nobody: a loop that dispatches
    // what it got anyway repeats nothing.
    *msg = MSG{};
    return GuardEntry(BOOL(-1), [&]() -> BOOL {
        Fetch(msg, hwnd, filterMin, filterMax, true, true);
        Q().last = *msg;
        return msg->message != WM_QUIT;
    });
}

extern "C" BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!msg) return FALSE;
        if (!Fetch(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false)) return FALSE;
        Q().last = *msg;
        return TRUE;
    });
}

extern "C" BOOL WaitMessage(void) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        MSG msg;
        Fetch(&msg, nullptr, 0, 0, false, true);
        return TRUE;
    });
}

extern "C" DWORD GetMessagePos(void) {
    return GuardEntry(DWORD(0), [&]() -> DWORD { return DWORD(MAKELONG(Q().last.pt.x, Q().last.pt.y)); });
}
extern "C" DWORD GetMessageTime(void) {
    return GuardEntry(DWORD(0), [&]() -> DWORD { return Q().last.time; });
}

extern "C" BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        // The pointer would be read after the sender has gone on, or in another
        // process where it means nothing.
        if (CarriesPointers(message, wParam, lParam)) {
            SetLastError(ERROR_MESSAGE_SYNC_ONLY);
            return FALSE;
        }
        if (!hwnd) {
            QueueMessage({nullptr, message, wParam, lParam, GetTickCount(), {}});
            return TRUE;
        }
        if (hwnd == HWND_BROADCAST) {
            if (!GweReady()) return FALSE;
            for (HWND top : DeviceChildren(DrvScreenWindow())) PostMessageW(top, message, wParam, lParam);
            return TRUE;
        }
        if (LocalWindow(hwnd)) {
            QueueMessage({hwnd, message, wParam, lParam, GetTickCount(), {}});
            return TRUE;
        }
        if (GweReady() && IsDeviceWindow(hwnd)) {
            DrvSendMessage(ToXId(hwnd), message, uint32_t(wParam), uint32_t(lParam));
            return TRUE;
        }
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    });
}

extern "C" BOOL PostThreadMessageW(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        return PostMessageW(nullptr, message, wParam, lParam);
    });
}

extern "C" LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardEntry(LRESULT(0), [&]() -> LRESULT {
        if (WindowRecord* w = LocalWindow(hwnd)) return CallWindow(w, message, wParam, lParam);
        if (hwnd == HWND_BROADCAST) {
            if (!GweReady()) return 0;
            for (HWND top : DeviceChildren(DrvScreenWindow())) SendMessageW(top, message, wParam, lParam);
            return 0;
        }
        // Another process's window gets the message posted; one whose pointers
        // would not mean the same there is refused.
        PostMessageW(hwnd, message, wParam, lParam);
        return 0;
    });
}

extern "C" void PostQuitMessage(int exitCode) {
    GuardEntry([&] {
        Q().quit = true;
        Q().quitCode = exitCode;
    });
}

extern "C" LRESULT DispatchMessageW(const MSG* msg) {
    return GuardEntry(LRESULT(0), [&]() -> LRESULT {
        if (!msg) return 0;
        if (msg->message == WM_TIMER && msg->lParam) {
            // Anyone can post a WM_TIMER: only a procedure of a timer of this
            // thread is called, never an address that came with the message.
            TIMERPROC proc = RegisteredTimerProc(msg->lParam);
            if (proc) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
            return 0;
        }
        WindowRecord* w = LocalWindow(msg->hwnd);
        return w ? CallWindow(w, msg->message, msg->wParam, msg->lParam) : 0;
    });
}

extern "C" LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return GuardEntry(LRESULT(0), [&]() -> LRESULT {
        return proc ? proc(hwnd, message, wParam, lParam) : 0;
    });
}

extern "C" UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return GuardEntry(UINT_PTR(0), [&]() -> UINT_PTR {
        if (hwnd && !LocalWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (!hwnd) id = Q().nextTimerId++;
        if (!id) id = 1;  // a window timer's identifier is never 0
        const UINT interval = std::max<UINT>(elapse, 1);
        const uint64_t due = SteadyMilliseconds() + interval;
        for (Timer& t : Q().timers)
            if (t.hwnd == hwnd && t.id == id) {
                t = {hwnd, id, interval, proc, due};
                return id;
            }
        Q().timers.push_back({hwnd, id, interval, proc, due});
        return id;
    });
}

extern "C" BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        auto& timers = Q().timers;
        auto it =
            std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (it == timers.end()) return FALSE;
        timers.erase(it);
        // A WM_TIMER already taken is not undone; a queued one cannot be, since
        // timer messages are made when they are taken.
        return TRUE;
    });
}

void ForgetWindowTimers(HWND hwnd) {
    auto& timers = Q().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}
