// Device API: gwe (declarations are added with the module).
#pragma once

#include "types.h"
