// The private messages of the launcher's main window, which the launcher
// posts to itself and the settings program posts to it.
#pragma once

#define WMU_CLOSEIFNOBUTTON 1023
#define WMU_SHOWMENU 1024
#define WMU_ANOTHERINSTANCE 1025
// Asks the launcher to reread its settings (posted, no reply).
#define WMU_RELOAD 1026
