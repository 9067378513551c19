// Running out of file descriptors (EMFILE for the process, ENFILE for the
// host). A call that meets it fails with ERROR_TOO_MANY_OPEN_FILES, but a
// caller that only tells success from failure (a folder that cannot be
// listed is an empty menu) cannot pass that on: the process remembers that
// it happened, and the platform's tools fail with a message instead of
// printing an incomplete answer as if it were whole.
#pragma once

// True for EMFILE and ENFILE, which it then remembers.
bool NoteIfDescriptorShortage(int error);
// Whether the host has refused this process a descriptor since it started.
bool DescriptorsRanShort();
