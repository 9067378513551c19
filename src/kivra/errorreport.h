// The launcher's error box for failures of its start-up: the failure, the
// base name of the reporting source file and the line.
#pragma once

#include "device.h"

int ReportError(UINT stringId, const char* sourceFile, int line);
