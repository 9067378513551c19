// A small device program for the tests: it reports what the platform's
// start-up gave it (command line, own module, resources, the library search)
// on standard output and ends with exit code 7.
#include <stdio.h>
#include <stdlib.h>

#include "device.h"
#include "kernel/text.h"

static void Print(const char* label, LPCWSTR text) { printf("%s=%s\n", label, ToUtf8(text).c_str()); }

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR cmdLine, int) {
    WCHAR buffer[MAX_PATH];
    Print("cmdline", cmdLine);
    printf("inherited=%s\n", getenv("DEVICE_COMMAND_LINE") ? "yes" : "no");
    printf("instance=%s\n", instance == GetModuleHandleW(nullptr) ? "own" : "other");
    LoadStringW(instance, 1, buffer, MAX_PATH);
    Print("title", buffer);
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    Print("path", buffer);
    HMODULE library = LoadLibraryW(u"kivra.dll");
    if (library) {
        GetModuleFileNameW(library, buffer, MAX_PATH);
        Print("library", buffer);
        LoadStringW(library, 115, buffer, MAX_PATH);
        Print("exit", buffer);
        FreeLibrary(library);
    } else {
        printf("library=none\n");
    }
    return 7;
}
