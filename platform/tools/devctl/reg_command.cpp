// devctl reg: read and write the device registry from the host, for people
// and tests. Keys are written "HKCU\Software\...", values by name ("" is the
// default value). Data is shown and given in one text form per type, so that
// what `reg query` prints can be given back to `reg set`. A value larger than
// kShownBytes is shown cut, followed by its size, and is never read whole.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "device.h"
#include "devctl/command.h"
#include "kernel/text.h"
#include "registry/registry_health.h"
#include "registry/value_head.h"

namespace {

const char kUsage[] =
    "reg query KEY [VALUE] | reg set KEY VALUE TYPE DATA | reg delete KEY VALUE | reg list KEY\n"
    "      KEY: HKCU\\..., HKLM\\..., HKCR\\... (or the long root names); VALUE \"\" is the default value\n"
    "      TYPE: REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ (strings split by \\0), REG_DWORD, REG_QWORD\n"
    "            (decimal or 0x hex), REG_BINARY (hex bytes)";

using Bytes = std::vector<BYTE>;

constexpr DWORD kShownBytes = 64 * 1024;

struct RootName {
    const char* shortName;
    const char* longName;
    HKEY root;
};
const RootName kRoots[] = {
    {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
};

struct TypeName {
    const char* name;
    DWORD type;
};
const TypeName kTypes[] = {
    {"REG_NONE", REG_NONE},         {"REG_SZ", REG_SZ},       {"REG_EXPAND_SZ", REG_EXPAND_SZ},
    {"REG_BINARY", REG_BINARY},     {"REG_DWORD", REG_DWORD}, {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN},
    {"REG_LINK", REG_LINK},         {"REG_MULTI_SZ", REG_MULTI_SZ}, {"REG_QWORD", REG_QWORD},
};

int Usage(const char* why) {
    fprintf(stderr, "devctl reg: %s\nusage: devctl %s\n", why, kUsage);
    return kExitUsage;
}

// "HKCU\Software\X" -> the root and "Software\X".
bool ParseKey(const std::string& text, HKEY* root, std::u16string* path) {
    size_t slash = text.find('\\');
    std::string rootName = text.substr(0, slash);
    for (const RootName& r : kRoots) {
        if (!strcasecmp(rootName.c_str(), r.shortName) || !strcasecmp(rootName.c_str(), r.longName)) {
            *root = r.root;
            *path = slash == std::string::npos ? u"" : FromUtf8(text.substr(slash + 1));
            return true;
        }
    }
    return false;
}

std::string TypeNameOf(DWORD type) {
    for (const TypeName& t : kTypes)
        if (t.type == type) return t.name;
    return "REG_TYPE_" + std::to_string(type);
}

bool ParseType(const std::string& text, DWORD* type) {
    for (const TypeName& t : kTypes) {
        if (!strcasecmp(text.c_str(), t.name)) {
            *type = t.type;
            return true;
        }
    }
    return false;
}

bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long* value) {
    if (text.empty() || text[0] == '-' || text[0] == '+' || isspace(static_cast<unsigned char>(text[0])))
        return false;
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    errno = 0;
    *value = strtoull(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    return errno == 0 && *end == 0 && end != text.c_str() + (hex ? 2 : 0) && *value <= max;
}

bool ParseHex(const std::string& text, Bytes* data) {
    std::string digits;
    for (char c : text) {
        if (isxdigit(static_cast<unsigned char>(c))) digits += c;
        else if (c != ' ' && c != ',' && c != ':') return false;
    }
    if (digits.size() % 2) return false;
    for (size_t i = 0; i < digits.size(); i += 2) data->push_back(BYTE(strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    return true;
}

void AppendText(Bytes* data, const std::u16string& text) {
    for (char16_t c : text) {
        data->push_back(BYTE(c & 0xFF));
        data->push_back(BYTE(c >> 8));
    }
    data->push_back(0);
    data->push_back(0);
}

bool EncodeData(DWORD type, const std::string& text, Bytes* data) {
    unsigned long long number = 0;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_LINK:
        AppendText(data, FromUtf8(text));
        return true;
    case REG_MULTI_SZ: {
        size_t start = 0;
        while (start < text.size()) {
            size_t sep = text.find("\\0", start);
            if (sep == std::string::npos) sep = text.size();
            AppendText(data, FromUtf8(text.substr(start, sep - start)));
            start = sep + 2;
        }
        if (data->empty()) AppendText(data, u"");  // no strings: the final terminator alone
        data->push_back(0);
        data->push_back(0);
        return true;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
        if (!ParseNumber(text, 0xFFFFFFFFull, &number)) return false;
        for (int i = 0; i < 4; ++i) data->push_back(BYTE(number >> (type == REG_DWORD ? 8 * i : 8 * (3 - i))));
        return true;
    case REG_QWORD:
        if (!ParseNumber(text, ~0ull, &number)) return false;
        for (int i = 0; i < 8; ++i) data->push_back(BYTE(number >> (8 * i)));
        return true;
    default:
        return ParseHex(text, data);
    }
}

std::string Hex(const Bytes& data) {
    std::string out;
    char byte[3];
    for (BYTE b : data) {
        snprintf(byte, sizeof byte, "%02x", b);
        out += byte;
    }
    return out;
}

// The strings of the data, each up to its terminator.
std::vector<std::u16string> Strings(const Bytes& data) {
    std::vector<std::u16string> strings(1);
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        char16_t c = char16_t(data[i] | (data[i + 1] << 8));
        if (c == 0) strings.emplace_back();
        else strings.back() += c;
    }
    if (strings.back().empty() && strings.size() > 1) strings.pop_back();
    return strings;
}

std::string FormatData(DWORD type, const Bytes& data) {
    char number[64];
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_LINK) return ToUtf8(Strings(data)[0]);
    if (type == REG_MULTI_SZ) {
        std::string out;
        std::vector<std::u16string> strings = Strings(data);
        if (strings.size() > 1 && strings.back().empty()) strings.pop_back();
        for (size_t i = 0; i < strings.size(); ++i) out += (i ? "\\0" : "") + ToUtf8(strings[i]);
        return out;
    }
    if ((type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN) && data.size() == 4) {
        DWORD v = type == REG_DWORD ? DWORD(data[0] | data[1] << 8 | data[2] << 16 | DWORD(data[3]) << 24)
                                    : DWORD(data[3] | data[2] << 8 | data[1] << 16 | DWORD(data[0]) << 24);
        snprintf(number, sizeof number, "0x%08x (%u)", v, v);
        return number;
    }
    if (type == REG_QWORD && data.size() == 8) {
        unsigned long long v = 0;
        for (int i = 7; i >= 0; --i) v = v << 8 | data[size_t(i)];
        snprintf(number, sizeof number, "0x%016llx (%llu)", v, v);
        return number;
    }
    return Hex(data);
}

// Exit code and message for a failed call on `what`.
int Fail(LONG status, const std::string& what) {
    if (status == ERROR_FILE_NOT_FOUND) {
        fprintf(stderr, "devctl: %s: not found\n", what.c_str());
        return kExitNotFound;
    }
    std::string detail = RegistryFailureText();
    if (detail.empty()) {
        fprintf(stderr, "devctl: %s: error %ld\n", what.c_str(), long(status));
    } else {
        fprintf(stderr, "devctl: the device registry cannot be used: %s (the file is left as it is)\n",
                detail.c_str());
    }
    return kExitFailure;
}

std::string ValueLabel(const std::string& key, const std::string& value) {
    return "value \"" + value + "\" in " + key;
}

// The value's type and data as one line's text: the data cut after
// kShownBytes, with the whole size, when it is longer.
LONG ShowValue(HKEY key, const WCHAR* name, std::string* shown) {
    Bytes data(kShownBytes);
    DWORD type = 0, read = 0, size = 0;
    LONG status = ReadValueHead(key, name, &type, data.data(), kShownBytes, &read, &size);
    if (status != ERROR_SUCCESS) return status;
    data.resize(read);
    *shown = TypeNameOf(type) + "\t" + FormatData(type, data);
    if (read < size) *shown += " ... (cut: " + std::to_string(read) + " of " + std::to_string(size) + " bytes shown)";
    return ERROR_SUCCESS;
}

// Prints every value of the key, one line each: name, type, data.
LONG PrintValues(HKEY key) {
    for (DWORD i = 0;; ++i) {
        WCHAR name[16384];
        DWORD nameSize = 16384;
        LONG status = RegEnumValueW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (status != ERROR_SUCCESS) return status;
        std::string shown;
        status = ShowValue(key, name, &shown);
        if (status != ERROR_SUCCESS) return status;
        printf("%s\t%s\n", nameSize ? ToUtf8(name).c_str() : "(default)", shown.c_str());
    }
}

// Opens (with create, creates) the key that a KEY argument names; on failure
// *exitCode holds devctl's exit code and the message has been printed.
bool OpenKeyArgument(const char* text, REGSAM access, bool create, HKEY* key, int* exitCode) {
    HKEY root;
    std::u16string path;
    if (!ParseKey(text, &root, &path)) {
        *exitCode = Usage("unknown root key");
        return false;
    }
    LONG status = create ? RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, access, nullptr, key, nullptr)
                         : RegOpenKeyExW(root, path.c_str(), 0, access, key);
    if (status != ERROR_SUCCESS) {
        *exitCode = Fail(status, std::string("key ") + text);
        return false;
    }
    return true;
}

int Query(int argc, char** argv) {
    if (argc < 1 || argc > 2) return Usage("query takes KEY and an optional VALUE");
    HKEY key = nullptr;
    int exitCode;
    if (!OpenKeyArgument(argv[0], KEY_READ, false, &key, &exitCode)) return exitCode;
    LONG status;
    if (argc == 1) {
        status = PrintValues(key);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? kExitOk : Fail(status, argv[0]);
    }
    std::string shown;
    status = ShowValue(key, FromUtf8(argv[1]).c_str(), &shown);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return Fail(status, ValueLabel(argv[0], argv[1]));
    printf("%s\n", shown.c_str());
    return kExitOk;
}

int Set(int argc, char** argv) {
    if (argc != 4) return Usage("set takes KEY VALUE TYPE DATA");
    DWORD type;
    Bytes data;
    if (!ParseType(argv[2], &type)) return Usage("unknown value type");
    if (!EncodeData(type, argv[3], &data)) return Usage("data does not fit the type");
    HKEY key = nullptr;
    int exitCode;
    if (!OpenKeyArgument(argv[0], KEY_ALL_ACCESS, true, &key, &exitCode)) return exitCode;
    LONG status = RegSetValueExW(key, FromUtf8(argv[1]).c_str(), 0, type, data.data(), DWORD(data.size()));
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? kExitOk : Fail(status, ValueLabel(argv[0], argv[1]));
}

int Delete(int argc, char** argv) {
    if (argc != 2) return Usage("delete takes KEY VALUE");
    HKEY key = nullptr;
    int exitCode;
    if (!OpenKeyArgument(argv[0], KEY_ALL_ACCESS, false, &key, &exitCode)) return exitCode;
    LONG status = RegDeleteValueW(key, FromUtf8(argv[1]).c_str());
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? kExitOk : Fail(status, ValueLabel(argv[0], argv[1]));
}

// Subkeys first, each with a trailing backslash, then the values.
int List(int argc, char** argv) {
    if (argc != 1) return Usage("list takes KEY");
    HKEY key = nullptr;
    int exitCode;
    if (!OpenKeyArgument(argv[0], KEY_READ, false, &key, &exitCode)) return exitCode;
    LONG status = ERROR_SUCCESS;
    for (DWORD i = 0; status == ERROR_SUCCESS; ++i) {
        WCHAR name[256];
        DWORD size = 256;
        status = RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_SUCCESS) printf("%s\\\n", ToUtf8(name).c_str());
    }
    if (status == ERROR_NO_MORE_ITEMS) status = PrintValues(key);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? kExitOk : Fail(status, argv[0]);
}

int Reg(int argc, char** argv) {
    if (argc < 1) return Usage("a subcommand is needed");
    std::string sub = argv[0];
    if (sub == "query") return Query(argc - 1, argv + 1);
    if (sub == "set") return Set(argc - 1, argv + 1);
    if (sub == "delete") return Delete(argc - 1, argv + 1);
    if (sub == "list") return List(argc - 1, argv + 1);
    return Usage(("unknown subcommand '" + sub + "'").c_str());
}

DevctlCommand g_reg("reg", kUsage, Reg);

}  // namespace
