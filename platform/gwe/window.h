// The window system's own records: the classes of this process, the windows
// this process created, and what every process can read of any device
// window (its X properties). HWND is the X window id.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/gwe.h"
#include "x11/question.h"

// The id of the window's X window, as the display driver names it; only the
// window system's own files speak to the driver.
typedef uint32_t XId;

struct WindowClass {
    std::u16string name;
    WNDCLASSW wc;
    ATOM atom;
};

// A class of this process by name (letter case ignored) or by atom.
WindowClass* FindWindowClass(LPCWSTR name);

struct WindowRecord {
    XId id = 0;
    uint64_t order = 0;  // creation number of this process
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // WS_CHILD windows only
    HWND owner = nullptr;   // top-level windows only
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR controlId = 0;
    LONG_PTR dialogLongs[3] = {};  // DWL_MSGRESULT, DWL_DLGPROC, DWL_USER
    std::u16string text;
    RECT rect = {};  // relative to the parent (to the screen for a top-level window)
    RECT update = {};
    bool erase = false;
    bool destroying = false;
    std::vector<uint32_t> pixels;  // the window's surface, made when first painted
    bool surfaceMade = false;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    // The last put of the whole surface: an exposure the server made before
    // it (the one of mapping the window, mostly) is already painted over.
    unsigned long wholePutRequest = 0;
    // Shown while it lay wholly off the screen, so not mapped on the server
    // (see HeldOffScreen).
    bool held = false;
    // The children of this process of a window of this process, in the
    // stacking order as it is on the server (the first made on top): the
    // steps between them cost no question to the server, unless another
    // process has put a child in the window too.
    WindowRecord* above = nullptr;
    WindowRecord* below = nullptr;
    WindowRecord* topChild = nullptr;
    WindowRecord* bottomChild = nullptr;
    bool foreignChildren = false;
};

// The private message a process sends to the window it puts a child in,
// when that window is another process's: its own list of the children is
// no longer the whole one.
constexpr uint32_t kForeignChildMessage = 0x00010007;

// The local list of children follows each change of the stacking of a child.
enum ChildPlace { kChildOnTop, kChildAtBottom };
void StackLocalChild(WindowRecord* child, ChildPlace place);
void StackLocalChildBelow(WindowRecord* child, WindowRecord* sibling);
// The parent whose local list holds the child, or null.
WindowRecord* ListingParent(const WindowRecord* child);

inline HWND ToHwnd(XId id) { return reinterpret_cast<HWND>(uintptr_t(id)); }
inline XId ToXId(HWND hwnd) { return XId(reinterpret_cast<uintptr_t>(hwnd)); }
// Window handles are X ids: anything wider, or 0, names no window.
inline bool IsWindowHandleValue(HWND hwnd) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(hwnd);
    return value != 0 && value <= 0xFFFFFFFFu;
}

// Opens the display on first use; false (last error set) without one.
bool GweReady();

// A window of this process, or null (also for a destroyed one).
WindowRecord* LocalWindow(HWND hwnd);
void AddLocalWindow(WindowRecord* record);
void RemoveLocalWindow(WindowRecord* record);
// Windows of this process, in creation order.
std::vector<WindowRecord*> LocalWindows();
// The children (or, with `owned`, the owned windows) of a window, in creation
// order, leaving out those being destroyed.
std::vector<WindowRecord*> LocalWindowsOn(HWND relative, bool owned);
// The newest child or owned window of a window not being destroyed, or null.
WindowRecord* NewestLocalWindowOn(HWND relative);

// What any process can read of a device window.
struct WindowInfo {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD pid = 0;
    HWND owner = nullptr;
    RECT rect = {};
};
bool ReadWindowInfo(HWND hwnd, WindowInfo* info);
// The same of another process's window in two halves, so that the questions
// for several windows go to the server together.
DrvQuestion AskWindowInfo(XId id);
bool TakeWindowInfo(DrvQuestion question, WindowInfo* info);
bool ReadWindowClass(HWND hwnd, std::u16string* name);
bool ReadWindowText(HWND hwnd, std::u16string* text);
// Writes the record's identity to its X window for the other processes.
void PublishWindowInfo(const WindowRecord* record);
void PublishWindowText(const WindowRecord* record);
// The top-level window a window lies in (itself when it is one).
HWND TopLevelWindowOf(HWND hwnd);
// Whether hwnd is `outer` or lies in it (false for null).
bool WindowWithin(HWND outer, HWND hwnd);

// A device window of any process (an X window that carries the identity).
bool IsDeviceWindow(HWND hwnd);

// The X parent of a window: known for a window of this process, asked of the
// server for another's.
XId XParentOfWindow(XId window);
// The device windows among the X children, top of the stacking order first.
std::vector<HWND> DeviceChildren(XId parent);

// What raising a window of this process needs to know of the others: its
// siblings, and the styles of the other processes' windows at the top of
// them (those the last look met). Asked ahead together with another
// question, all come back with one wait; the answers are used only if
// nothing that could change the stacking was sent in between, and dropped
// when not used.
struct StackingQuestion {
    XId parent = 0;
    std::optional<DrvQuestion> siblings;
    std::vector<std::pair<XId, std::optional<DrvQuestion>>> infos;
    StackingQuestion() = default;
    StackingQuestion(const StackingQuestion&) = delete;
    StackingQuestion& operator=(const StackingQuestion&) = delete;
    ~StackingQuestion();
};
// Asks about the children of `parent` (the screen for a top-level window).
void AskStacking(XId parent, StackingQuestion* asked);

// To the top of its siblings, but under the topmost ones (of any process)
// unless it is topmost itself; with the answers asked ahead, if any.
void RaiseWindow(WindowRecord* record, StackingQuestion* asked = nullptr);
// The same for a window of any process, alone (its own process raises what
// it owns).
void RaiseDeviceWindow(HWND hwnd);

// A top-level window that is shown while it lies wholly off the screen is
// not mapped on the server until it moves onto it: nobody can see it, and
// the map would wake every process that watches the screen. Whether the
// window, or the top-level window it lies in, is held so.
bool HeldOffScreen(HWND hwnd);
// The keyboard and the stylus of a held window go through the driver's
// stand-in, and still do once it is mapped. When the window is hidden they
// go where the server would send them.
void LetGoOfHeldInput(HWND hidden);

// Sends to a window of this process: calls its procedure.
LRESULT CallWindow(WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam);

// A made surface follows the window's size; new pixels are white.
void FitSurface(WindowRecord* record);
// Makes the surface on first use; false when memory runs out.
bool MakeSurface(WindowRecord* record);
// Destroys a window of this process: WM_DESTROY, then its children; the X
// window too unless the server has already destroyed it.
void DestroyLocalWindow(WindowRecord* record, bool xWindowGone);

// Cleanup of a destroyed window in the other parts of the window system.
void ForgetWindowTimers(HWND hwnd);
void ForgetWindowInput(HWND hwnd);
void DropHotKeysOf(HWND hwnd);
