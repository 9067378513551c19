// Shortcut files as a user or another program may leave them: the text read
// into a target, the target split into program and arguments, and what the
// platform writes for that target read back as the same target.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "shell/shortcut_format.h"

namespace {
// Whether a path exists, decided by the path itself so runs repeat.
bool ExistsByLength(const std::u16string& path) { return path.size() % 3 == 0; }

bool HasSurrogate(const std::u16string& text) {
    for (char16_t c : text)
        if (c >= 0xD800 && c <= 0xDFFF) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::u16string target;
    if (!ParseShortcut(content, &target)) return 0;
    if (target.empty()) abort();
    SplitShortcutTarget(target, ExistsByLength);
    SplitShortcutTarget(target, nullptr);
    // UTF-8 cannot carry a lone surrogate; every other target survives a write.
    if (!HasSurrogate(target)) {
        std::u16string again;
        if (!ParseShortcut(FormatShortcut(target), &again) || again != target) abort();
    }
    return 0;
}
