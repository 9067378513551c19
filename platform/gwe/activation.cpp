// The foreground window of the device. It is kept on the screen window, so
// that every process sees the same one. Making a window the foreground one
// brings it above every other window that is not topmost, gives it the
// keyboard, and tells the window that had activation (WA_INACTIVE) and the
// one that gains it (WA_ACTIVE) with WM_ACTIVATE, whichever processes they
// belong to. A window that loses activation gives up the keyboard and gets
// it back where it was when it is activated again.
#include <atomic>
#include <memory>
#include <optional>
#include <unordered_map>

#include "device.h"
#include "gwe/activation.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "x11/driver.h"

namespace {

// Only a process that has brought a window to the front asks ahead. Most
// never do (the shell among them): asking would wake them at every change
// of the screen, and load the server just as another process's tap is
// being shown.
std::atomic<bool> g_broughtToFront{false};

// Which window of a top-level window had the keyboard when it let go.
std::unordered_map<HWND, HWND>& SavedFocus() {
    static std::unordered_map<HWND, HWND> saved;
    return saved;
}

void LetGo(WindowRecord* w, HWND next) {
    HWND hwnd = ToHwnd(w->id);
    SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, LPARAM(next));
    HWND focus = GetFocus();
    if (LocalWindow(hwnd) && WindowWithin(hwnd, focus)) {
        SavedFocus()[hwnd] = focus;
        SetFocus(nullptr);
    }
}

void Take(WindowRecord* w, HWND previous, StackingQuestion* asked = nullptr) {
    HWND hwnd = ToHwnd(w->id);
    RaiseWindow(w, asked);
    SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, LPARAM(previous));
    if (!LocalWindow(hwnd) || WindowWithin(hwnd, GetFocus())) return;
    HWND focus = hwnd;
    auto saved = SavedFocus().find(hwnd);
    if (saved != SavedFocus().end()) {
        if (LocalWindow(saved->second) && IsChild(hwnd, saved->second)) focus = saved->second;
        SavedFocus().erase(saved);
    }
    SetFocus(focus);
}

// Tells a window of any process that it gains or loses activation.
void Tell(HWND hwnd, bool active, HWND other, StackingQuestion* asked = nullptr) {
    if (WindowRecord* w = LocalWindow(hwnd)) {
        active ? Take(w, other, asked) : LetGo(w, other);
    } else {
        DrvSendMessage(ToXId(hwnd), kActivationMessage, active ? 1 : 0, ToXId(other));
    }
}

const char kForeground[] = "_DEVICE_FOREGROUND";

HWND ForegroundFrom(DrvQuestion question) {
    std::vector<uint32_t> v;
    if (!DrvTakeNumbers(question, &v) || v.empty()) return nullptr;
    return IsWindow(ToHwnd(v[0])) ? ToHwnd(v[0]) : nullptr;
}

// A tap mostly brings a window to the front. What that needs of the server
// (the foreground and a look at the stacking of the screen) is asked before
// the process sleeps, and again as a tap comes in if anything it depends on
// has changed since (this process restacked a window, or the screen told of
// a change: see DrvWatchScreen). The answers are the server's as of the
// tap, as the screen's changes before the tap are told before the tap is.
// Only the first SetForegroundWindow after the tap uses them, before this
// process waits for events again, and only if they still hold then.
struct AskedOnTap {
    uint64_t stackingChanges = 0;
    uint64_t screenChanges = 0;
    std::optional<DrvQuestion> foreground;
    StackingQuestion stacking;
    ~AskedOnTap() {
        if (foreground) DrvDropAnswer(*foreground);
    }
};

bool StillHolds(const AskedOnTap& asked) {
    return asked.stackingChanges == DrvStackingChanges() && asked.screenChanges == DrvScreenChanges();
}

// The questions, not yet sent.
std::unique_ptr<AskedOnTap> AskNow() {
    auto asked = std::make_unique<AskedOnTap>();
    asked->stackingChanges = DrvStackingChanges();
    asked->screenChanges = DrvScreenChanges();
    AskStacking(DrvScreenWindow(), &asked->stacking);
    asked->foreground = DrvAskNumbers(DrvScreenWindow(), kForeground);
    return asked;
}

std::unique_ptr<AskedOnTap>& OnTap() {
    static std::unique_ptr<AskedOnTap> asked;
    return asked;
}

std::unique_ptr<AskedOnTap>& WhileIdle() {
    static std::unique_ptr<AskedOnTap> asked;
    return asked;
}

// The answers asked on the tap if they still hold, else null.
std::unique_ptr<AskedOnTap> TakeAskedOnTap() {
    std::unique_ptr<AskedOnTap> asked = std::move(OnTap());
    if (asked && !StillHolds(*asked)) asked.reset();
    return asked;
}

// Makes the window the foreground one in place of `previous`, raising it
// with the look at the stacking asked ahead.
BOOL MakeForeground(HWND hwnd, HWND previous, StackingQuestion* asked) {
    DrvSetNumbers(DrvScreenWindow(), kForeground, {ToXId(hwnd)});
    // A window of this process that lets go runs the program's code, which
    // may restack windows: the look asked before it no longer holds.
    if (previous && previous != hwnd && LocalWindow(previous)) asked = nullptr;
    if (previous && previous != hwnd) Tell(previous, false, hwnd);
    if (!LocalWindow(hwnd)) {
        // Above the others and with the keyboard at once, even if its
        // process is slow to answer; it then raises what it owns and puts
        // the keyboard back on the window that had it.
        RaiseDeviceWindow(hwnd);
        DrvSetInputFocus(ToXId(hwnd));
    }
    if (previous != hwnd || !LocalWindow(hwnd)) {
        Tell(hwnd, true, previous, asked);
    } else if (WindowRecord* w = LocalWindow(hwnd)) {
        // Already the foreground: only to the front, and the keyboard in it.
        RaiseWindow(w, asked);
        if (!WindowWithin(hwnd, GetFocus())) SetFocus(hwnd);
    }
    DrvFlush();
    return TRUE;
}

}  // namespace

void ApplyActivation(HWND hwnd, bool active, HWND other) {
    WindowRecord* w = LocalWindow(hwnd);
    if (!w || w->destroying) return;
    // A request that a later change of the foreground overtook is stale:
    // only the foreground window takes activation, and it does not let go.
    if (active != (GetForegroundWindow() == hwnd)) return;
    active ? Take(w, other) : LetGo(w, other);
    DrvFlush();
}

void ForgetSavedFocus(HWND hwnd) { SavedFocus().erase(hwnd); }

void AskAheadOnTap() {
    if (!GweReady() || !g_broughtToFront) return;
    std::unique_ptr<AskedOnTap>& idle = WhileIdle();
    if (idle && StillHolds(*idle)) {
        OnTap() = std::move(idle);
        return;
    }
    idle.reset();
    OnTap() = AskNow();
    DrvSendQuestions();
}

void AskAheadWhileIdle() {
    if (!GweReady() || !g_broughtToFront) return;
    std::unique_ptr<AskedOnTap>& idle = WhileIdle();
    if (idle && StillHolds(*idle)) return;
    idle.reset();
    DrvWatchScreen();
    idle = AskNow();
    // Sent, and the answers taken in before the sleep: coming in during it,
    // they would wake the process for nothing.
    DrvSync();
}

void DropAskedOnTap() { OnTap().reset(); }

extern "C" BOOL SetForegroundWindow(HWND hwnd) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!IsWindow(hwnd)) return FALSE;
        g_broughtToFront = true;
        hwnd = TopLevelWindowOf(hwnd);
        if (std::unique_ptr<AskedOnTap> tap = TakeAskedOnTap()) {
            const DrvQuestion foreground = *tap->foreground;
            tap->foreground.reset();
            return MakeForeground(hwnd, ForegroundFrom(foreground), &tap->stacking);
        }
        // Raising a window of this process needs a look at the stacking: asked
        // before the foreground is read, both come back with one wait.
        StackingQuestion stacking;
        if (WindowRecord* own = LocalWindow(hwnd); own && !(own->exStyle & WS_EX_TOPMOST))
            AskStacking(DrvScreenWindow(), &stacking);
        return MakeForeground(hwnd, GetForegroundWindow(), &stacking);
    });
}

extern "C" HWND GetForegroundWindow(void) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        if (!GweReady()) return nullptr;
        return ForegroundFrom(DrvAskNumbers(DrvScreenWindow(), kForeground));
    });
}

extern "C" HWND SetActiveWindow(HWND hwnd) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        HWND previous = GetForegroundWindow();
        SetForegroundWindow(hwnd);
        return previous;
    });
}

extern "C" HWND GetActiveWindow(void) {
    return GuardEntry(HWND(nullptr), [&]() -> HWND {
        HWND foreground = GetForegroundWindow();
        return LocalWindow(foreground) ? foreground : nullptr;
    });
}
