// The file dialog's own window: its layout, what it paints around its
// controls (caption, folder path, filter chooser, name label), and the
// commands that navigate, choose or cancel.
#include "commdlg/file_dialog.h"
#include "commdlg/ofn_record.h"
#include "dialogs/title_bar.h"
#include "gdi/ui_fonts.h"

namespace {

enum {
    kCaptionHeight = kTitleBarHeight,
    kMargin = 4,
    kLineHeight = 18,
    kNameHeight = 20,
    kLabelWidth = 44,
    kButtonWidth = 56,
    kButtonHeight = 22,
    kButtonGap = 6,
};

const WCHAR ButtonClass[] = u"BUTTON";
const WCHAR EditClass[] = u"EDIT";

// A folder picker lists no files, so it has nothing to filter.
bool HasFilterChooser(const FileDialog& dlg) { return dlg.filters.size() > 1 && !dlg.project; }

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

HWND MakeChild(FileDialog& dlg, LPCWSTR className, LPCWSTR text, DWORD style, DWORD exStyle, int x, int y, int width,
               int height, int id) {
    HWND hwnd = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                dlg.dialog, (HMENU)(UINT_PTR)id, nullptr, nullptr);
    if (hwnd) SendMessageW(hwnd, WM_SETFONT, (WPARAM)dlg.font, FALSE);
    return hwnd;
}

std::u16string FilterText(const FileDialog& dlg) {
    if (!dlg.typedPattern.empty()) return dlg.typedPattern;
    if (dlg.filterIndex < dlg.filters.size()) return dlg.filters[dlg.filterIndex].text;
    return u"";
}

void DrawTextIn(HDC dc, const std::u16string& text, RECT rect, UINT format) {
    DrawTextW(dc, text.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | format);
}

// A folder path that is too wide loses its start rather than its end, so the
// innermost folder stays readable.
std::u16string FitPath(HDC dc, const std::u16string& path, int width) {
    SIZE size;
    if (!GetTextExtentPoint32W(dc, path.c_str(), int(path.size()), &size) || size.cx <= width) return path;
    for (size_t cut = 1; cut < path.size(); ++cut) {
        std::u16string shorter = u"..." + path.substr(cut);
        if (GetTextExtentPoint32W(dc, shorter.c_str(), int(shorter.size()), &size) && size.cx <= width) return shorter;
    }
    return path;
}

void PaintDialog(HWND hwnd, FileDialog& dlg) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    DrawTitleBar(dc, dlg.captionRect, dlg.title.c_str());
    SetBkMode(dc, TRANSPARENT);

    HGDIOBJ previous = SelectObject(dc, dlg.font);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextIn(dc, FitPath(dc, dlg.folder, dlg.pathRect.right - dlg.pathRect.left), dlg.pathRect, 0);

    if (HasFilterChooser(dlg)) {
        RECT label = {kMargin, dlg.filterRect.top, dlg.filterRect.left, dlg.filterRect.bottom};
        DrawTextIn(dc, u"Type:", label, 0);
        FillRect(dc, &dlg.filterRect, GetSysColorBrush(COLOR_WINDOWFRAME));
        RECT face = {dlg.filterRect.left + 1, dlg.filterRect.top + 1, dlg.filterRect.right - 1,
                     dlg.filterRect.bottom - 1};
        FillRect(dc, &face, GetSysColorBrush(COLOR_WINDOW));
        RECT text = {face.left + 3, face.top, face.right - 16, face.bottom};
        DrawTextIn(dc, FilterText(dlg), text, DT_END_ELLIPSIS);
        // The chooser's arrow: a small triangle pointing down.
        int cx = face.right - 8, cy = (face.top + face.bottom) / 2 - 1;
        for (int row = 0; row < 4; ++row) {
            RECT line = {cx - 3 + row, cy + row, cx + 4 - row, cy + row + 1};
            FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    }
    DrawTextIn(dc, dlg.project ? u"Folder:" : u"Name:", dlg.nameLabelRect, 0);
    SelectObject(dc, previous);
    EndPaint(hwnd, &paint);
}

// The chooser's pairs in a popup menu under it; the chosen pair's patterns
// list the folder again.
void ChooseFilter(FileDialog& dlg) {
    if (dlg.filters.empty()) return;
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (size_t i = 0; i < dlg.filters.size(); ++i) {
        UINT flags = MF_STRING | (i == dlg.filterIndex && dlg.typedPattern.empty() ? MF_CHECKED : 0);
        AppendMenuW(menu, flags, i + 1, dlg.filters[i].text.c_str());
    }
    POINT at = {dlg.filterRect.left, dlg.filterRect.bottom};
    ClientToScreen(dlg.dialog, &at);
    int chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, dlg.dialog, nullptr);
    DestroyMenu(menu);
    if (chosen < 1 || size_t(chosen) > dlg.filters.size()) return;
    dlg.filterIndex = size_t(chosen) - 1;
    dlg.typedPattern.clear();
    RefreshListing(dlg);
}

std::u16string NameBoxText(const FileDialog& dlg) {
    int length = GetWindowTextLengthW(dlg.nameBox);
    std::u16string text(size_t(length) + 1, u'\0');
    int got = GetWindowTextW(dlg.nameBox, text.data(), length + 1);
    text.resize(got > 0 ? size_t(got) : 0);
    // Blanks around the name and quotes around it are not part of it.
    size_t first = text.find_first_not_of(u" \t");
    size_t last = text.find_last_not_of(u" \t");
    text = first == std::u16string::npos ? u"" : text.substr(first, last - first + 1);
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
    return text;
}

void Explain(FileDialog& dlg, const std::u16string& text) {
    MessageBoxW(dlg.dialog, text.c_str(), dlg.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
    SetFocus(dlg.nameBox);
}

bool HasBadCharacters(const std::u16string& text) {
    for (char16_t c : text) {
        if (c < 0x20 || c == u'<' || c == u'>' || c == u'|' || c == u'"' || c == u':') return true;
    }
    return false;
}

void Finish(FileDialog& dlg, const std::u16string& path) {
    // A typed name of an existing file or folder comes back as the device spells it.
    dlg.error = WriteFileResult(dlg.ofn, StoredSpelling(path));
    dlg.result = dlg.error == 0;
    if (dlg.result && !dlg.filters.empty()) dlg.ofn->nFilterIndex = DWORD(dlg.filterIndex + 1);
    dlg.run.ended = true;
}

void ConfirmFolder(FileDialog& dlg, const std::u16string& text) {
    std::u16string path = text.empty() ? dlg.folder : ResolvePath(dlg.folder, text);
    if (HasBadCharacters(text) || HasWildcards(text) || !IsFolder(path)) {
        Explain(dlg, (text.empty() ? path : text) + u"\nThe folder was not found. Check the name and try again.");
        return;
    }
    Finish(dlg, path);
}

void ConfirmFile(FileDialog& dlg, const std::u16string& text) {
    if (text.empty()) {
        // Nothing named: OK opens the selected folder, as a tap on it would.
        if (dlg.selected >= 0 && dlg.entries[size_t(dlg.selected)].folder) ActivateRow(dlg, dlg.selected);
        return;
    }
    if (HasBadCharacters(text)) {
        Explain(dlg, text + u"\nThe file name is not valid.");
        return;
    }
    std::u16string path = ResolvePath(dlg.folder, text);
    std::u16string parent = ParentFolder(path);
    std::u16string name = FileNameOf(path);
    if (HasWildcards(parent) || path == u"\\") {
        Explain(dlg, text + u"\nThe file name is not valid.");
        return;
    }
    if (HasWildcards(name)) {
        // A pattern typed as the name lists the files it matches.
        if (!IsFolder(parent)) {
            Explain(dlg, text + u"\nThe folder was not found. Check the name and try again.");
            return;
        }
        dlg.typedPattern = name;
        SetWindowTextW(dlg.nameBox, u"");
        OpenFolder(dlg, parent);
        InvalidateRect(dlg.dialog, nullptr, FALSE);
        return;
    }
    if (IsFolder(path)) {
        SetWindowTextW(dlg.nameBox, u"");
        OpenFolder(dlg, path);
        return;
    }
    if (dlg.save) {
        path = JoinPath(parent, WithDefaultExtension(name, dlg.ofn->lpstrDefExt));
        name = FileNameOf(path);
    }
    DWORD flags = dlg.ofn->Flags;
    if (!IsFolder(parent) && (dlg.save || (flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)))) {
        Explain(dlg, parent + u"\nThe folder was not found. Check the name and try again.");
        return;
    }
    if (!dlg.save && (flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
        Explain(dlg, name + u"\nThe file was not found. Check the name and try again.");
        return;
    }
    if (dlg.save && IsFolder(path)) {
        Explain(dlg, name + u"\nA folder of that name is there already.");
        return;
    }
    if (dlg.save && (flags & OFN_OVERWRITEPROMPT) && IsFile(path)) {
        std::u16string question = name + u" already exists.\nDo you want to replace it?";
        if (MessageBoxW(dlg.dialog, question.c_str(), dlg.title.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
            SetFocus(dlg.nameBox);
            return;
        }
    }
    Finish(dlg, path);
}

}  // namespace

bool BuildFileDialog(FileDialog& dlg) {
    dlg.font = PlatformFont(false);
    RECT client;
    GetClientRect(dlg.dialog, &client);
    int width = client.right, height = client.bottom;

    dlg.captionRect = {0, 0, width, kCaptionHeight};
    int y = kCaptionHeight + 2;
    dlg.pathRect = {kMargin, y, width - kMargin, y + kLineHeight};
    y += kLineHeight + 2;
    if (HasFilterChooser(dlg)) {
        dlg.filterRect = {kMargin + kLabelWidth, y, width - kMargin, y + kLineHeight + 2};
        y += kLineHeight + 4;
    }
    int buttonTop = height - kMargin - kButtonHeight;
    int nameTop = buttonTop - kMargin - kNameHeight;
    int listBottom = nameTop - kMargin;
    dlg.nameLabelRect = {kMargin, nameTop, kMargin + kLabelWidth, nameTop + kNameHeight};

    dlg.list = MakeChild(dlg, FileListClass, u"", 0, 0, kMargin, y, width - 2 * kMargin, listBottom - y, IDC_FILE_LIST);
    if (dlg.list) SetWindowLongW(dlg.list, GWL_USERDATA, (LONG_PTR)&dlg);
    dlg.nameBox = MakeChild(dlg, EditClass, u"", WS_BORDER | ES_AUTOHSCROLL, 0, kMargin + kLabelWidth, nameTop,
                            width - 2 * kMargin - kLabelWidth, kNameHeight, IDC_FILE_NAME);
    int okLeft = width - kMargin - 2 * kButtonWidth - kButtonGap;
    dlg.okButton = MakeChild(dlg, ButtonClass, u"OK", BS_DEFPUSHBUTTON, 0, okLeft, buttonTop, kButtonWidth,
                             kButtonHeight, IDOK);
    dlg.cancelButton = MakeChild(dlg, ButtonClass, u"Cancel", BS_PUSHBUTTON, 0, okLeft + kButtonWidth + kButtonGap,
                                 buttonTop, kButtonWidth, kButtonHeight, IDCANCEL);
    return dlg.font && dlg.list && dlg.nameBox && dlg.okButton && dlg.cancelButton;
}

void RefreshListing(FileDialog& dlg) {
    std::u16string patterns = dlg.typedPattern;
    if (patterns.empty() && dlg.filterIndex < dlg.filters.size()) patterns = dlg.filters[dlg.filterIndex].patterns;
    dlg.entries = ListFolder(dlg.folder, patterns, dlg.project);
    dlg.selected = -1;
    dlg.topRow = 0;
    InvalidateRect(dlg.list, nullptr, FALSE);
    InvalidateRect(dlg.dialog, nullptr, FALSE);
}

void OpenFolder(FileDialog& dlg, const std::u16string& folder) {
    std::u16string from = dlg.folder;
    dlg.folder = StoredSpelling(folder);
    RefreshListing(dlg);
    // The name box follows the selection except where the user names a new file.
    if (!dlg.save) SetWindowTextW(dlg.nameBox, u"");
    // Coming up out of a folder, that folder is selected.
    if (!from.empty() && ParentFolder(from) == dlg.folder && from != dlg.folder) {
        std::u16string name = FileNameOf(from);
        for (size_t i = 0; i < dlg.entries.size(); ++i) {
            if (dlg.entries[i].folder && !dlg.entries[i].up && dlg.entries[i].name == name) {
                SelectRow(dlg, int(i));
                break;
            }
        }
    }
}

void SelectRow(FileDialog& dlg, int row) {
    if (row < -1 || row >= int(dlg.entries.size())) return;
    dlg.selected = row;
    if (row >= 0) {
        int visible = ListVisibleRows(dlg);
        if (row < dlg.topRow) ScrollListTo(dlg, row);
        else if (row >= dlg.topRow + visible) ScrollListTo(dlg, row - visible + 1);
        const FolderEntry& entry = dlg.entries[size_t(row)];
        if (!entry.folder) {
            SetWindowTextW(dlg.nameBox, entry.name.c_str());
        } else if (dlg.project) {
            SetWindowTextW(dlg.nameBox, entry.up ? u"" : entry.name.c_str());
        } else if (!dlg.save) {
            SetWindowTextW(dlg.nameBox, u"");
        }
    }
    InvalidateRect(dlg.list, nullptr, FALSE);
}

void ActivateRow(FileDialog& dlg, int row) {
    if (row < 0 || row >= int(dlg.entries.size())) return;
    FolderEntry entry = dlg.entries[size_t(row)];
    if (entry.up) {
        OpenFolder(dlg, ParentFolder(dlg.folder));
    } else if (entry.folder) {
        OpenFolder(dlg, JoinPath(dlg.folder, entry.name));
        if (dlg.project) SetWindowTextW(dlg.nameBox, u"");
    } else {
        SetWindowTextW(dlg.nameBox, entry.name.c_str());
        ConfirmChoice(dlg);
    }
}

void ConfirmChoice(FileDialog& dlg) {
    if (dlg.run.ended) return;
    std::u16string text = NameBoxText(dlg);
    if (dlg.project)
        ConfirmFolder(dlg, text);
    else
        ConfirmFile(dlg, text);
}

void CancelDialog(FileDialog& dlg) {
    if (dlg.run.ended) return;
    dlg.result = FALSE;
    dlg.error = 0;
    dlg.run.ended = true;
}

LRESULT CALLBACK FileDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    FileDialog* dlg = FileDialogOf(hwnd);
    if (!dlg) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        PaintDialog(hwnd, *dlg);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (HasFilterChooser(*dlg) && Inside(dlg->filterRect, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
            ChooseFilter(*dlg);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) ConfirmChoice(*dlg);
        if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED) CancelDialog(*dlg);
        return 0;
    case WM_CLOSE:
        CancelDialog(*dlg);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
