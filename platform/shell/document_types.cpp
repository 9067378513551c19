// The table of document types, and their registration on a new device.
#include "shell/document_types.h"

#include "device/registry.h"
#include "kernel/text.h"

namespace {

const DocumentType kTypes[] = {
    {".txt", "text-x-generic", u"txtfile", u"Text Document"},
    {".log", "text-x-generic", nullptr, nullptr},
    {".ini", "text-x-generic", nullptr, nullptr},
    {".htm", "text-html", u"htmlfile", u"HTML Document"},
    {".html", "text-html", u"htmlfile", u"HTML Document"},
    {".xml", "text-xml", nullptr, nullptr},
    {".bmp", "image-x-generic", u"bmpfile", u"Bitmap Image"},
    {".png", "image-x-generic", u"pngfile", u"PNG Image"},
    {".jpg", "image-x-generic", u"jpegfile", u"JPEG Image"},
    {".jpeg", "image-x-generic", u"jpegfile", u"JPEG Image"},
    {".gif", "image-x-generic", u"giffile", u"GIF Image"},
    {".2bp", "image-x-generic", u"2bpfile", u"2bp Image"},
    {".wav", "audio-x-generic", u"wavfile", u"Wave Sound"},
    {".mp3", "audio-x-generic", u"mp3file", u"MP3 Audio"},
    {".wma", "audio-x-generic", u"wmafile", u"WMA Audio"},
    {".ogg", "audio-x-generic", nullptr, nullptr},
    {".avi", "video-x-generic", u"avifile", u"Video Clip"},
    {".wmv", "video-x-generic", u"wmvfile", u"WMV Video"},
    {".mp4", "video-x-generic", u"mp4file", u"MP4 Video"},
    {".pdf", "application-pdf", u"pdffile", u"PDF Document"},
    {".doc", "x-office-document", u"docfile", u"Document"},
    {".psw", "x-office-document", u"pswfile", u"Document"},
    {".pwd", "x-office-document", u"pwdfile", u"Document"},
    {".rtf", "x-office-document", u"rtffile", u"Rich Text Document"},
    {".xls", "x-office-spreadsheet", u"xlsfile", u"Spreadsheet"},
    {".pxl", "x-office-spreadsheet", u"pxlfile", u"Spreadsheet"},
    {".ppt", "x-office-presentation", nullptr, nullptr},
    {".zip", "package-x-generic", u"zipfile", u"ZIP Archive"},
    {".cab", "package-x-generic", u"cabfile", u"Cabinet File"},
    {".ttf", "font-x-generic", nullptr, nullptr},
    {".sh", "text-x-script", nullptr, nullptr},
    {".py", "text-x-script", nullptr, nullptr},
};

void SetDefaultValue(const std::u16string& key, const char16_t* value) {
    HKEY handle;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return;
    const DWORD bytes = DWORD((std::char_traits<char16_t>::length(value) + 1) * sizeof(char16_t));
    RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
    RegCloseKey(handle);
}

}  // namespace

const DocumentType* FindDocumentType(const std::string& extension) {
    for (const DocumentType& type : kTypes) {
        if (extension == type.extension) return &type;
    }
    return nullptr;
}

void RegisterDocumentTypes() {
    for (const DocumentType& type : kTypes) {
        if (!type.progId) continue;
        SetDefaultValue(FromUtf8(type.extension), type.progId);
        SetDefaultValue(type.progId, type.name);
    }
}
