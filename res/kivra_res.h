// Resource ids of the launcher kivra.exe: its resource script and its code
// share them. String 143 is not in the launcher's own table; only a resource
// library supplies it.
#pragma once

#define IDS_TITLE 1
#define IDS_INITFAILED 101
#define IDS_INTERNALERROR 102
#define IDS_WISBARLOGO 105
#define IDS_SETTINGS 106
#define IDS_HELP 110
#define IDS_EXIT 115
#define IDS_COMPONENTMISSING 116
#define IDS_REFRESH 123
#define IDS_EMPTY 143

#define IDI_APP 101
#define IDB_STARTBUTTON 102
