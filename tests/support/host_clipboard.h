// The host desktop's clipboard as a host program sees it, through xclip:
// text copied there, and text read back while this process keeps answering
// the X server (it may be the clipboard's owner itself).
#pragma once

#include <string>

// Puts UTF-8 text on the host's CLIPBOARD selection (xclip stays behind as
// its owner until another program takes it).
bool HostCopy(const std::string& utf8);
// Reads the host's CLIPBOARD selection as UTF-8 text, dispatching this
// process's messages meanwhile; false when no text could be had.
bool HostPaste(std::string* utf8);
