// Device API: gdi (declarations are added with the module).
#pragma once

#include "types.h"
