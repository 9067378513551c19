// Help files as anyone may place them in \Windows: the document taken apart
// from an anchor named in the input's first line, with the blocks' promises
// checked (never empty, no blank at either end).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "peghelp/help_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t line = input.find('\n');
    const std::string anchor = line == std::string::npos ? "" : input.substr(0, line);
    const std::string html = line == std::string::npos ? input : input.substr(line + 1);
    HelpDocument document;
    if (!ReadHelpDocument(html, anchor, &document)) return 0;
    for (const HelpBlock& block : document.blocks) {
        if (block.text.empty() || block.text.front() == u' ' || block.text.back() == u' ') abort();
    }
    return 0;
}
