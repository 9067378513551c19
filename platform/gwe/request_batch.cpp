// A run of window calls sent to the server in one piece (gwe/request_batch.h).
#include "gwe/request_batch.h"

#include "x11/driver.h"

RequestBatch::RequestBatch() { DrvHoldFlushes(); }
RequestBatch::~RequestBatch() { DrvReleaseFlushes(); }
