// Clipboard text as another program on the host desktop may offer it: any
// bytes as UTF-8, turned into the device's UTF-16 and back. The device text
// is never longer than the bytes, and what it holds goes out again as the
// same text.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "kernel/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = FromUtf8(bytes);
    if (text.size() > bytes.size()) abort();
    if (FromUtf8(ToUtf8(text)) != text) abort();
    return 0;
}
