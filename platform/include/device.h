// The device API: everything a program of the device may call.
#pragma once

#include "device/types.h"
#include "device/kernel.h"
#include "device/registry.h"
#include "device/files.h"
#include "device/shell.h"
#include "device/gdi.h"
#include "device/gwe.h"
#include "device/clipboard.h"
#include "device/menus.h"
#include "device/dialogs.h"
#include "device/commctrl.h"
#include "device/commdlg.h"
#include "device/aygshell.h"
