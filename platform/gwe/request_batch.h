// A run of window calls that no code of the program comes between (making
// and showing a window of the platform's own, say): what they ask of the
// server goes out in one piece when the run ends, not call by call. No
// message loop may run inside one; an answer awaited inside sends it all.
#pragma once

class RequestBatch {
public:
    RequestBatch();
    ~RequestBatch();
    RequestBatch(const RequestBatch&) = delete;
    RequestBatch& operator=(const RequestBatch&) = delete;
};
