// The application record of this process and the one empty string.
#include "appstate.h"

AppState g_app;

WCHAR EmptyString[1] = {0};
