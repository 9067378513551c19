// The message queue of this process (one thread, one queue) and what feeds
// it: posted messages, the X server's events, timers and painting.
#pragma once

#include <stdint.h>

#include "device/gwe.h"

struct DrvEvent;

// Appends a message for this process (input first in arrival order).
void QueueMessage(const MSG& msg);
// Puts a message at the front, to be the next one taken (WM_CHAR after its key).
void QueueMessageFirst(const MSG& msg);
// One event of the X server turned into messages (input.cpp).
void HandleDriverEvent(const DrvEvent& event);
// The key state follows the key messages as the program takes them
// (input.cpp), and the X server's whenever the queue runs empty.
void NoteMessageTaken(const MSG& msg);
void NoteQueueEmpty();
// How often this process has woken up from waiting for a message.
long GweWakeups();
// Milliseconds of a steady clock.
uint64_t SteadyMilliseconds();
