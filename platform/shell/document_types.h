// The document types the shell knows by extension: the theme icon of each,
// and for the device's common types the ProgID and name a new device
// registers in HKEY_CLASSES_ROOT.
#pragma once

#include <string>

struct DocumentType {
    const char* extension;   // ".txt", in lowercase
    const char* icon;        // the theme's icon name
    const char16_t* progId;  // nullptr: an icon only, no type of the device
    const char16_t* name;    // the type's name ("Text Document")
};

// The type of a lowercase extension, or nullptr.
const DocumentType* FindDocumentType(const std::string& extension);

// Writes the device's common types into HKEY_CLASSES_ROOT. None has an open
// command of its own: the shell opens them with the host's own handler.
void RegisterDocumentTypes();
