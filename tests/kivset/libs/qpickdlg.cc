// A stand-in for the optional file-dialog library: qPickDlg appends what it
// was given to the file named by $QPICK_LOG and, when $QPICK_CHOOSE is set,
// "chooses" that path; otherwise it answers as a cancelled dialog.
#include <stdio.h>
#include <stdlib.h>

#include "device.h"

namespace {

void PutUtf8(FILE* out, char16_t c) {
    if (c < 0x80) {
        fputc(int(c), out);
    } else if (c < 0x800) {
        fputc(0xC0 | (c >> 6), out);
        fputc(0x80 | (c & 0x3F), out);
    } else {
        fputc(0xE0 | (c >> 12), out);
        fputc(0x80 | ((c >> 6) & 0x3F), out);
        fputc(0x80 | (c & 0x3F), out);
    }
}

void PutText(FILE* out, const char* key, const char16_t* text) {
    fprintf(out, "%s=", key);
    for (const char16_t* p = text; p && *p; ++p) PutUtf8(out, *p);
    fputc('\n', out);
}

// The list's strings joined by '|', up to its closing double NUL.
void PutFilter(FILE* out, const char16_t* filter) {
    fprintf(out, "filter=");
    if (filter) {
        for (int i = 0; i < 400 && !(filter[i] == 0 && (i == 0 || filter[i - 1] == 0)); ++i) {
            if (filter[i] == 0) {
                fputc('|', out);
            } else {
                PutUtf8(out, filter[i]);
            }
        }
    }
    fputc('\n', out);
}

}  // namespace

extern "C" int qPickDlg(DWORD mode, OPENFILENAMEW* ofn) {
    const char* logPath = getenv("QPICK_LOG");
    if (FILE* log = logPath ? fopen(logPath, "a") : nullptr) {
        fprintf(log, "mode=%u\nsize=%u\nowner=%p\ninstance=%p\nflags=%#x\nmaxfile=%u\n", unsigned(mode),
                unsigned(ofn->lStructSize), (void*)ofn->hwndOwner, (void*)ofn->hInstance, unsigned(ofn->Flags),
                unsigned(ofn->nMaxFile));
        PutText(log, "title", ofn->lpstrTitle);
        PutFilter(log, ofn->lpstrFilter);
        PutText(log, "file", ofn->lpstrFile);
        fprintf(log, "end\n");
        fclose(log);
    }
    const char* choice = getenv("QPICK_CHOOSE");
    if (!choice) return 0;
    DWORD i = 0;
    for (; choice[i] && i + 1 < ofn->nMaxFile; ++i) ofn->lpstrFile[i] = char16_t((unsigned char)choice[i]);
    ofn->lpstrFile[i] = 0;
    return 1;
}
