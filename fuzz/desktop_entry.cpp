// Desktop entries as any program installed on the host may leave them in a
// folder of $XDG_DATA_DIRS (read whole within the reader's cap): every text
// is read, and an entry taken names a program by its bare name, with a label.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string_view>

#include "shell/desktop_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    DesktopProgram program;
    if (!ParseDesktopEntry(text, &program)) return 0;
    if (program.name.empty() || program.program.empty() || program.folder.empty()) abort();
    if (program.program.find('/') != std::string::npos) abort();
    size_t argsSize = 0;
    for (const std::string& arg : program.args) argsSize += arg.size();
    if (program.name.size() > size || argsSize > size || program.icon.size() > size) abort();
    return 0;
}
