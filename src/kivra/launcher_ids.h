// Command identifiers of the launcher's menu and its private window
// messages. Every private message is posted with wParam 0 and lParam 0.
#pragma once

// The launcher's own commands in the fixed submenu.
#define IDM_SETTINGS 102
#define IDM_EXIT 103
#define IDM_HELP 109
#define IDM_REFRESH 132

// Menu items of the scanned folder take identifiers from here upward, counted
// afresh at every scan. WM_COMMAND carries only 16 bits of identifier, so the
// scan gives none above IDM_LASTITEM: later items get IDM_NONE, a command
// that no item answers to.
#define IDM_FIRSTITEM 16384
#define IDM_LASTITEM 65535
#define IDM_NONE 0

// Private messages to the launcher's main window.
#include "messages.h"
