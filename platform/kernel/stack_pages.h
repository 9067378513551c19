// The pages of a thread's stack that lie below the running frame: touched
// by deeper calls once, and zero again when next touched.
#pragma once

// Lets go of the calling thread's stack pages below the caller's frame but
// one, for what runs next.
void ReleaseStackBelowCaller();
