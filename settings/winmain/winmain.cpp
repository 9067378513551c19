// Start-up and shutdown of the settings program: the resource module, the
// Programs folder, the single open sheet, and the exit code 1 on every path.
#include "appstate.h"
#include "kivset.h"
#include "satellite.h"
#include "shellhelpers.h"

namespace {

// The title and the search caption are short: 19 characters at most.
constexpr int kShortTextChars = 20;

void SetUpDefaultMenuFolder() {
    WCHAR folder[MAX_PATH];
    if (GetSpecialFolderPath(nullptr, CSIDL_PROGRAMS, folder)) {
        g_app.defaultMenuFolder = DuplicateStringOr(folder, EmptyString);
    } else {
        g_app.defaultMenuFolder = EmptyString;
    }
}

// The sheet another start of this program has open, found by the caption in
// the program's own strings (a resource library may caption its sheet
// otherwise, and then it is not found).
HWND FindOpenSheet() {
    WCHAR caption[kShortTextChars];
    if (LoadSheetSearchCaption(caption, kShortTextChars) == 0) return nullptr;
    return FindWindowW(u"Dialog", caption);
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    (void)hPrevInstance;
    (void)lpCmdLine;
    (void)nCmdShow;
    g_app.hInstance = hInstance;
    BindResourceModule();
    SetUpDefaultMenuFolder();

    INITCOMMONCONTROLSEX controls = {8, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);

    WCHAR title[kShortTextChars];
    if (LoadTitleString(title, kShortTextChars) == 0) title[0] = 0;
    g_app.title = DuplicateStringOr(title, EmptyString);

    HWND openSheet = FindOpenSheet();
    if (openSheet) {
        SetForegroundWindow(openSheet);
    } else {
        RunSettingsSheet(nullptr);
    }
    FreeAppString(&g_app.title);
    FreeAppString(&g_app.defaultMenuFolder);
    ReleaseResourceModule();
    return 1;
}
