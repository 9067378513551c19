// The error box: "Internal Error", the failure, the source file's base name
// and the line, in one message of at most 255 characters.
#include "errorreport.h"

#include "appstate.h"
#include "kivra_res.h"

namespace {

// Appends as much of text as leaves `keep` characters free in a buffer of
// `size` characters; the result stays terminated.
void AppendCut(WCHAR* buffer, int size, LPCWSTR text, int keep) {
    int length = lstrlenW(buffer);
    int room = size - 1 - keep - length;
    if (room <= 0) return;
    lstrcpynW(buffer + length, text, room + 1);
}

// The characters after the last separator. A backslash or a colon ends a
// device path; the slash of a host build path counts as well, so that the
// box names the file and not the machine it was built on.
const char* BaseName(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == ':' || *p == '/') base = p + 1;
    }
    return base;
}

}  // namespace

int ReportError(UINT stringId, const char* sourceFile, int line) {
    enum { kMessageSize = 256 };
    WCHAR number[16];
    wsprintfW(number, u"%d", line);
    WCHAR failure[32];
    if (LoadStringW(g_app.hResources, stringId, failure, 32) == 0) failure[0] = 0;
    WCHAR message[kMessageSize];
    if (LoadStringW(g_app.hResources, IDS_INTERNALERROR, message, kMessageSize) == 0) message[0] = 0;

    // No byte gives more than one character, so a name cut to the box's
    // size always converts.
    const char* name = BaseName(sourceFile ? sourceFile : "");
    int bytes = 0;
    while (name[bytes] && bytes < kMessageSize - 1) ++bytes;
    WCHAR base[kMessageSize];
    int converted = bytes ? MultiByteToWideChar(CP_ACP, 0, name, bytes, base, kMessageSize - 1) : 0;
    base[converted > 0 ? converted : 0] = 0;
    int tail = 2 + lstrlenW(number);  // ": " and the line
    AppendCut(message, kMessageSize, failure, tail);
    AppendCut(message, kMessageSize, u" ", tail);
    AppendCut(message, kMessageSize, base, tail);
    AppendCut(message, kMessageSize, u": ", 0);
    AppendCut(message, kMessageSize, number, 0);
    return MessageBoxW(g_app.hwndMain, message, g_app.title, MB_OK | MB_ICONHAND);
}
