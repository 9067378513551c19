// Device API: popup menus and message boxes (declarations are added with the module).
#pragma once

#include "types.h"
