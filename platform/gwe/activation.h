// Activation across processes: the process that makes another process's
// window the foreground one asks that process, by a private message, to
// take it (and the one that had it to let go), since only a window's own
// process can call its procedure and knows which of its windows had the
// keyboard.
#pragma once

#include <stdint.h>

#include "device/gwe.h"

// The private message; wParam 1 to activate, 0 to let go; lParam the
// window that loses or gains activation in exchange. Above the 16-bit range
// that programs' messages use.
constexpr uint32_t kActivationMessage = 0x00010006;

// Carries out an activation request for a window of this process.
void ApplyActivation(HWND hwnd, bool active, HWND other);
// A destroyed window's record of where its keyboard was goes with it.
void ForgetSavedFocus(HWND hwnd);

// A tap on a window of this process: what making a window the foreground
// needs of the server is asked at once (see SetForegroundWindow). Both this
// and AskAheadWhileIdle ask only in a process that has made a window the
// foreground before.
void AskAheadOnTap();
// The process waits for events again: what was asked on the tap is of no
// more use.
void DropAskedOnTap();
// The process is about to sleep: what a tap would ask is asked now, unless
// the answers asked before still hold.
void AskAheadWhileIdle();
