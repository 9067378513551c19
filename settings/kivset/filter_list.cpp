// The file dialogs' filter lists, kept for the life of the process: loaded
// from a string of the resource module on first use and converted once.
#include "kivset.h"
#include "satellite.h"

void LoadFilterList(UINT stringId, WCHAR* buffer, int chars) {
    if (buffer[0] != 0) return;
    // While the string is missing the buffer stays empty and the next browse
    // tries again.
    if (LoadResourceString(stringId, buffer, chars) == 0) {
        buffer[0] = 0;
        return;
    }
    // "BMP file/*.bmp/" becomes "BMP file\0*.bmp\0\0": the string's own
    // terminator closes the list, and the spare character after the buffer
    // closes it when the text does not end in '/'.
    int length = lstrlenW(buffer);
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == u'/') buffer[i] = 0;
    }
    buffer[chars] = 0;
}
