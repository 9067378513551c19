// The record of a file dialog. Its size is checked against both the device's
// layout (76 bytes) and this platform's, since programs fill in either.
#include "commdlg/ofn_record.h"

#include "commdlg/folder_listing.h"

namespace {

const WCHAR DefaultFolder[] = u"\\My Documents";

size_t ExtensionStart(const std::u16string& path) {
    size_t nameStart = path.rfind(u'\\');
    nameStart = nameStart == std::u16string::npos ? 0 : nameStart + 1;
    size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos || dot < nameStart) return path.size();
    return dot + 1;
}

}  // namespace

DWORD CheckFileRecord(const OPENFILENAMEW* ofn) {
    if (!ofn) return CDERR_INITIALIZATION;
    if (ofn->lStructSize != OPENFILENAME_DEVICE_SIZE && ofn->lStructSize != sizeof(OPENFILENAMEW))
        return CDERR_STRUCTSIZE;
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) return CDERR_INITIALIZATION;
    return 0;
}

StartPlace FindStartPlace(const OPENFILENAMEW* ofn) {
    StartPlace place;
    std::u16string folder;
    // The buffer may hold anything up to nMaxFile; a missing terminator ends there.
    std::u16string given;
    for (DWORD i = 0; i < ofn->nMaxFile && ofn->lpstrFile[i]; ++i) given += ofn->lpstrFile[i];
    std::u16string initial = ofn->lpstrInitialDir && *ofn->lpstrInitialDir ? ofn->lpstrInitialDir : DefaultFolder;
    std::u16string base = ResolvePath(u"\\", initial);

    if (!given.empty()) {
        std::u16string path = ResolvePath(base, given);
        bool hasFolderPart = given.find_first_of(u"\\/") != std::u16string::npos;
        if (IsFolder(path)) {
            folder = path;
        } else if (IsFile(path)) {
            folder = ParentFolder(path);
            place.name = FileNameOf(path);
        } else if (ofn->Flags & OFN_PROJECT) {
            // A folder that has gone: its nearest parent that is still there,
            // with nothing in the box, since that name would only be refused.
            folder = ParentFolder(path);
            while (folder.size() > 1 && !IsFolder(folder)) folder = ParentFolder(folder);
        } else {
            // A name still to be made (a save dialog's proposal): in its own
            // folder when it names one that exists.
            std::u16string name = FileNameOf(ResolvePath(u"\\", given));
            if (hasFolderPart && IsFolder(ParentFolder(path))) folder = ParentFolder(path);
            if (!HasWildcards(name)) place.name = name;
        }
    }
    if (folder.empty()) folder = base;
    if (!IsFolder(folder)) folder.assign(1, u'\\');  // the root
    place.folder = folder;
    return place;
}

std::u16string WithDefaultExtension(const std::u16string& name, LPCWSTR defExt) {
    if (!defExt || !*defExt || ExtensionStart(name) != name.size()) return name;
    std::u16string extension = defExt;
    while (!extension.empty() && extension[0] == u'.') extension.erase(0, 1);
    if (extension.empty()) return name;
    // "report." asks for no extension at all.
    if (!name.empty() && name.back() == u'.') return name.substr(0, name.size() - 1);
    return name + u'.' + extension;
}

DWORD WriteFileResult(OPENFILENAMEW* ofn, const std::u16string& path) {
    size_t needed = path.size() + 1;
    if (needed > ofn->nMaxFile) {
        ofn->lpstrFile[0] = WCHAR(needed > 0xFFFF ? 0xFFFF : needed);
        if (ofn->nMaxFile > 1) ofn->lpstrFile[1] = 0;
        return FNERR_BUFFERTOOSMALL;
    }
    path.copy(ofn->lpstrFile, path.size());
    ofn->lpstrFile[path.size()] = 0;
    size_t nameStart = path.rfind(u'\\');
    nameStart = nameStart == std::u16string::npos ? 0 : nameStart + 1;
    ofn->nFileOffset = WORD(nameStart);
    ofn->nFileExtension = WORD(ExtensionStart(path));
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::u16string title = path.substr(nameStart);
        size_t count = title.size() < ofn->nMaxFileTitle ? title.size() : ofn->nMaxFileTitle - 1;
        title.copy(ofn->lpstrFileTitle, count);
        ofn->lpstrFileTitle[count] = 0;
    }
    return 0;
}
