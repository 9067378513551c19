// Dispatches every message queued for the calling thread, as a message loop
// would, and returns when the queue is empty.
#pragma once

void DispatchQueued();
