// Dialog templates as a property sheet reads them: the dialog manager's
// reader measures them and finds their captions; the child-page copy and the
// fixed-place header fields are read here.
#include "commctrl/page_template.h"

#include <string.h>

#include "dialogs/dialog_template.h"

namespace {

const uint16_t kExtendedSignature = 0xFFFF;

bool IsExtended(const DLGTEMPLATE* dlgTemplate) {
    uint16_t words[2];
    memcpy(words, dlgTemplate, 4);
    return words[0] == 1 && words[1] == kExtendedSignature;
}

}  // namespace

uint32_t DialogTemplateStyle(const DLGTEMPLATE* dlgTemplate) {
    uint32_t style;
    memcpy(&style, reinterpret_cast<const uint8_t*>(dlgTemplate) + (IsExtended(dlgTemplate) ? 12 : 0), 4);
    return style;
}

size_t DialogTemplateSize(const DLGTEMPLATE* dlgTemplate, size_t limit) {
    DialogTemplate parsed;
    if (!ParseDialogTemplate(reinterpret_cast<const uint8_t*>(dlgTemplate), limit, &parsed)) return 0;
    return parsed.length;
}

std::u16string DialogTemplateCaption(const DLGTEMPLATE* dlgTemplate, size_t size) {
    DialogTemplate parsed;
    if (!ParseDialogTemplate(reinterpret_cast<const uint8_t*>(dlgTemplate), size, &parsed)) return u"";
    return parsed.title;
}

std::vector<uint32_t> ChildPageTemplate(const DLGTEMPLATE* dlgTemplate, size_t size) {
    std::vector<uint32_t> copy((size + 3) / 4, 0);
    memcpy(copy.data(), dlgTemplate, size);
    const size_t styleAt = IsExtended(dlgTemplate) ? 12 : 0;
    uint32_t style;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(copy.data());
    memcpy(&style, bytes + styleAt, 4);
    style &= ~uint32_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE);
    style |= WS_CHILD | DS_CONTROL;
    memcpy(bytes + styleAt, &style, 4);
    return copy;
}

void DialogTemplateExtent(const DLGTEMPLATE* dlgTemplate, int* cx, int* cy) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(dlgTemplate);
    const size_t at = IsExtended(dlgTemplate) ? 22 : 14;
    int16_t extent[2];
    memcpy(extent, bytes + at, 4);
    *cx = extent[0];
    *cy = extent[1];
}
