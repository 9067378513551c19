// Reading the file-type associations from HKEY_CLASSES_ROOT.
#include "shell/classes.h"

#include <map>
#include <mutex>

#include "device/kernel.h"
#include "device/registry.h"

// Missing key, missing value, non-string type and text that overflows the 1024-character buffer
// (ERROR_MORE_DATA) all give false, and *value is then left as it was.
bool ReadClassString(const std::u16string& key, const char16_t* valueName, std::u16string* value) {
    HKEY handle;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return false;
    WCHAR buffer[1024];
    DWORD type = 0, size = sizeof buffer;
    LSTATUS status = RegQueryValueExW(handle, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    size_t chars = size / sizeof(WCHAR);
    std::u16string text(buffer, chars);
    // The registry stores strings with their terminator and counts it in the size: "abc" comes
    // back as 8 bytes, 4 characters, and is cut to 3 here. Without the cut, comparisons and
    // appended paths would carry a null.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    *value = text;
    return true;
}

bool ProgIdOfExtension(const std::u16string& extension, std::u16string* progId) {
    if (extension.empty()) return false;
    return ReadClassString(extension, nullptr, progId) && !progId->empty();
}

bool OpenCommandOfExtension(const std::u16string& extension, std::u16string* command) {
    std::u16string progId;
    if (!ProgIdOfExtension(extension, &progId)) return false;
    return ReadClassString(progId + u"\\Shell\\Open\\Command", nullptr, command) && !command->empty();
}

bool IsKnownExtension(const std::u16string& extension) {
    struct Answer {
        bool known;
        DWORD asked;
    };
    static std::mutex lock;
    static std::map<std::u16string, Answer> answers;
    constexpr DWORD kKeepMs = 2000;
    if (extension.empty()) return false;
    DWORD now = GetTickCount();
    {
        // The lock is let go before the registry is read, so a slow lookup holds up no other
        // thread; two threads may then look up the same extension, and the later one's answer
        // stays.
        std::lock_guard<std::mutex> hold(lock);
        auto it = answers.find(extension);
        // Unsigned subtraction survives the tick counter's wrap: asked at 0xFFFFFFFB and now 5
        // gives 10 ms.
        if (it != answers.end() && now - it->second.asked < kKeepMs) return it->second.known;
    }
    std::u16string progId;
    bool known = ProgIdOfExtension(extension, &progId);
    std::lock_guard<std::mutex> hold(lock);
    // Bounds the map to 257 entries.
    if (answers.size() > 256) answers.clear();
    answers[extension] = Answer{known, now};
    return known;
}
