// The driver's half of the clipboard as the event code sees it: requests
// for the CLIPBOARD selection that this process owns are answered where
// they arrive, and the loss of it is noted.
#pragma once

#include <X11/Xlib.h>

void AnswerSelectionRequest(const XSelectionRequestEvent& request);
void NoteSelectionClear(const XSelectionClearEvent& clear);
