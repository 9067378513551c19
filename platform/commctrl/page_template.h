// Reading and copying dialog templates for property sheet pages: how long a
// template is, what its caption says, and the child-dialog copy a page is
// made from. Both template layouts (DLGTEMPLATE and the extended one) are read;
// every read is bounded by the size the caller knows of.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "device/dialogs.h"

// Bytes the template occupies (header, strings, every item), or 0 when it
// does not fit in `limit` bytes or is malformed.
size_t DialogTemplateSize(const DLGTEMPLATE* dlgTemplate, size_t limit);

// The caption of a template of `size` bytes (empty when it has none).
std::u16string DialogTemplateCaption(const DLGTEMPLATE* dlgTemplate, size_t size);

// A copy of a template whose style is changed from a top-level dialog's to a
// child dialog's (not visible: the sheet shows it). Kept in DWORDs so that the
// copy is as aligned as a resource is.
std::vector<uint32_t> ChildPageTemplate(const DLGTEMPLATE* dlgTemplate, size_t size);

// The style word of a template (either layout).
uint32_t DialogTemplateStyle(const DLGTEMPLATE* dlgTemplate);

// The template's width and height in dialog units (either layout).
void DialogTemplateExtent(const DLGTEMPLATE* dlgTemplate, int* cx, int* cy);
