// Binding and release of the satellite resource library, and the lookups that
// must not go through it.
#include "satellite.h"

#include "appstate.h"

BOOL BindResourceModule(void) {
    HMODULE library = LoadLibraryW(u"kivra.dll");
    g_app.hResources = library ? library : g_app.hInstance;
    return library != NULL;
}

void ReleaseResourceModule(void) {
    if (g_app.hResources && g_app.hResources != g_app.hInstance) FreeLibrary(g_app.hResources);
    g_app.hResources = g_app.hInstance;
}

int LoadResourceString(UINT id, LPWSTR buffer, int bufferMax) {
    return LoadStringW(g_app.hResources, id, buffer, bufferMax);
}

int LoadTitleString(LPWSTR buffer, int bufferMax) {
    return LoadStringW(g_app.hInstance, IDS_TITLE, buffer, bufferMax);
}

int LoadSheetSearchCaption(LPWSTR buffer, int bufferMax) {
    return LoadStringW(g_app.hInstance, IDS_SHEETCAPTION, buffer, bufferMax);
}

HBITMAP LoadDefaultStartButtonBitmap(void) {
    return LoadBitmapW(g_app.hInstance, MAKEINTRESOURCEW(IDB_STARTBUTTON));
}
