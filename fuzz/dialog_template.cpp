// Dialog templates as a library may hold them: read whole or refused, with
// every extent and point size inside its bounds.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "dialogs/dialog_template.h"

namespace {
bool InBounds(short extent) { return extent >= 0 && extent <= kMaxTemplateExtent; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DialogTemplate t;
    if (!ParseDialogTemplate(data, size, &t)) return 0;
    if (t.length > size || !InBounds(t.cx) || !InBounds(t.cy) || t.pointSize > kMaxTemplatePoints) abort();
    for (const TemplateItem& item : t.items)
        if (!InBounds(item.cx) || !InBounds(item.cy) || item.className.text.empty()) abort();
    return 0;
}
