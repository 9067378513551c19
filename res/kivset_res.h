// Resource ids of the settings program kivset.exe: its resource script and
// its code share them. Strings 120, 141 and 142 are not in the program's own
// table; only a resource library supplies them.
#pragma once

#define IDS_TITLE 1
#define IDS_BMPFILTER 119
#define IDS_FOLDERFILTER 120
#define IDS_SHEETCAPTION 122
#define IDS_LINKCREATEFAILED 139
#define IDS_LINKDELETEFAILED 140
#define IDS_FOLDERTITLE 141
#define IDS_SKINTITLE 142

#define IDI_APP 101

// The pages.
#define IDD_ABOUT 104
#define IDD_GENERAL 106
#define IDD_STARTBUTTON 107

// Controls of the General page.
#define IDC_USECUSTOMFOLDER 107
#define IDC_MENUFOLDER 108
#define IDC_LAUNCHATRESET 109
#define IDC_BROWSEFOLDER 130
#define IDC_LIBRARYEXTRA 139  // only in a resource library's page; the page hides it

// Controls of the start-button page.
#define IDC_USESTARTBUTTON 114
#define IDC_SKINPATH 127
#define IDC_BROWSESKIN 128
#define IDC_USESKIN 131

// Controls of the About page.
#define IDC_VERSION 101
#define IDC_PRODUCT 113
#define IDC_STATIC (-1)
