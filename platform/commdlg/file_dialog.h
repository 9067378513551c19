// The file dialog's window: one record of state shared by the dialog's
// procedure and its list's, and the identifiers of its controls.
#pragma once

#include <string>
#include <vector>

#include "commdlg/folder_listing.h"
#include "device.h"
#include "dialogs/modal_run.h"

// Control identifiers (children of the dialog).
enum {
    IDC_FILE_LIST = 1120,
    IDC_FILE_NAME = 1152,
    IDC_FILE_FILTER = 1136,
};

// The class of the list of entries, a child of the dialog.
extern const WCHAR FileListClass[];

struct FileDialog {
    OPENFILENAMEW* ofn = nullptr;
    bool save = false;
    bool project = false;  // OFN_PROJECT: a folder is picked
    std::u16string title;

    std::vector<FilterPair> filters;
    size_t filterIndex = 0;      // into filters
    std::u16string typedPattern;  // a pattern typed into the name box stands in for the filter's

    std::u16string folder;
    std::vector<FolderEntry> entries;
    int selected = -1;
    int topRow = 0;  // the first row the list shows

    // The stylus on the list: a tap selects, a drag scrolls.
    bool penDown = false;
    bool dragged = false;
    int penStartY = 0;
    int penStartTop = 0;
    int penRow = -1;

    HWND dialog = nullptr;
    HWND list = nullptr;
    HWND nameBox = nullptr;
    HWND okButton = nullptr;
    HWND cancelButton = nullptr;
    RECT captionRect = {};
    RECT pathRect = {};
    RECT filterRect = {};
    RECT nameLabelRect = {};
    HFONT font = nullptr;

    ModalRun run;  // ended by OK or cancel
    BOOL result = FALSE;
    DWORD error = 0;
};

FileDialog* FileDialogOf(HWND hwnd);

// The dialog's window procedure and its list's.
LRESULT CALLBACK FileDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FileListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Lays out and makes the children; false when a control cannot be made.
bool BuildFileDialog(FileDialog& dlg);

// Reads the current folder again with the current pattern(s).
void RefreshListing(FileDialog& dlg);
void OpenFolder(FileDialog& dlg, const std::u16string& folder);
// Selects row `row` (-1 for none), scrolled into view, and puts a file's name into the name box.
void SelectRow(FileDialog& dlg, int row);
// What a second tap on the selected row (or Enter on it) does: opens a folder, confirms a file.
void ActivateRow(FileDialog& dlg, int row);
// The OK command: checks the name and either ends the dialog or explains.
void ConfirmChoice(FileDialog& dlg);
void CancelDialog(FileDialog& dlg);

// Rows of the list.
int ListRowHeight();
int ListVisibleRows(const FileDialog& dlg);
void ScrollListTo(FileDialog& dlg, int topRow);
