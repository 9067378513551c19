// A dialog template read out of its binary form (DLGTEMPLATE, or the
// extended form that begins with 1, 0xFFFF), every length checked against
// the bytes the template may occupy, so that a damaged or truncated resource
// is refused whole and never read past.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "device/dialogs.h"

// A class or a title: a string, or an ordinal (0xFFFF then a WORD).
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string text;
};

struct TemplateItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    TemplateName className;  // an ordinal class already turned into its name
    TemplateName title;
    // The creation data with its leading size WORD, as the control gets it;
    // empty when there is none.
    std::vector<uint8_t> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName className;
    std::u16string title;
    // With DS_SETFONT.
    WORD pointSize = 0;
    WORD weight = 0;
    bool italic = false;
    std::u16string face;
    std::vector<TemplateItem> items;
    size_t length = 0;  // the bytes the whole template occupies
};

// Extents beyond these are taken as these: no dialog of the device is a
// thousand dialog units across, nor set in a font of more than 72 points,
// and a template of a few bytes must not make windows of gigabytes.
constexpr short kMaxTemplateExtent = 1024;  // dialog units, cx and cy
constexpr WORD kMaxTemplatePoints = 72;

// The name of a predefined control class ordinal (0x0080 "BUTTON" ...), or
// null for an ordinal no class has.
const WCHAR* PredefinedClassName(WORD ordinal);

// Parses `size` bytes at `bytes`. False for anything that does not fit.
// Negative extents read as 0, larger ones as the bounds above.
bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* out);
