// A question sent to the X server whose answer is taken later (see
// DrvAskChildren in x11/driver.h). The window system keeps questions in its
// own records, so it sees this much of the driver and no more.
#pragma once

struct DrvQuestion {
    unsigned sequence = 0;
};
