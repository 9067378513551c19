// What a program does with the resources of a library or of its own .res:
// looks them up by type and name, and reads the dialogs and bitmaps among
// them, so that the harnesses of both containers reach the readers behind.
#pragma once

#include <stdlib.h>

#include "dialogs/dialog_template.h"
#include "gdi/bmp_decode.h"
#include "kernel/resource_directory.h"

inline void UseResources(const ResourceDirectory& directory) {
    for (const ResourceEntry& entry : directory.entries) {
        if (!entry.data && entry.size) abort();
        // Id 0 cannot be asked for: MAKEINTRESOURCE(0) is no name at all.
        if (!entry.type.isName && !entry.name.isName && entry.type.id && entry.name.id) {
            const ResourceEntry* found = FindResourceEntry(directory, MAKEINTRESOURCEW(entry.name.id),
                                                           MAKEINTRESOURCEW(entry.type.id));
            if (!found) abort();
        } else if (entry.type.isName && entry.name.isName) {
            FindResourceEntry(directory, entry.name.name.c_str(), entry.type.name.c_str());
        }
        if (entry.type.isName) continue;
        if (entry.type.id == 5) {  // RT_DIALOG
            DialogTemplate t;
            ParseDialogTemplate(entry.data, entry.size, &t);
        } else if (entry.type.id == 2) {  // RT_BITMAP
            DecodedImage image;
            DecodeDib(entry.data, entry.size, &image);
        }
    }
}
