// The table of the platform's built-in libraries and their exports.
#include "kernel/builtin_libraries.h"

#include <map>

namespace {

std::u16string Lower(std::u16string s) {
    for (auto& c : s)
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return s;
}

std::map<std::u16string, std::map<std::string, FARPROC>>& Table() {
    static std::map<std::u16string, std::map<std::string, FARPROC>> table;
    return table;
}

}  // namespace

bool RegisterBuiltinExport(const char16_t* library, const char* name, FARPROC function) {
    Table()[Lower(library)][name] = function;
    return true;
}

FARPROC FindBuiltinExport(const std::u16string& library, const std::string& name) {
    auto lib = Table().find(Lower(library));
    if (lib == Table().end()) return nullptr;
    auto fn = lib->second.find(name);
    return fn == lib->second.end() ? nullptr : fn->second;
}

bool IsBuiltinLibrary(const std::u16string& library) { return Table().count(Lower(library)) != 0; }
