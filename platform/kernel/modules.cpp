// GetModuleHandleW, GetModuleFileNameW, LoadLibraryW, FreeLibrary and
// GetProcAddressW over three kinds of library: the platform's built-in ones,
// resource-only PE libraries (resources read, no code run) and host shared
// objects installed under a device name. A bare name is searched for among
// the built-in libraries, in the program's own folder, then in \Windows.
#include "kernel/modules.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "device/registry.h"
#include "kernel/builtin_libraries.h"
#include "kernel/elf_check.h"
#include "kernel/entry_guard.h"
#include "kernel/heap.h"
#include "kernel/library_files.h"
#include "kernel/plain_file.h"
#include "kernel/text.h"

namespace {

constexpr size_t kMaxLibraryFile = 64u << 20;

std::recursive_mutex g_lock;
std::set<Module*> g_libraries;

Module& Program() {
    static Module program;
    return program;
}
bool g_programPathKnown = false;
LibraryFileAccess g_files = {};  // set by the files module

WCHAR Lower(WCHAR c) { return c >= u'A' && c <= u'Z' ? WCHAR(c + 32) : c; }

std::u16string Lowered(std::u16string s) {
    for (auto& c : s) c = Lower(c);
    return s;
}

bool SameName(const std::u16string& a, const std::u16string& b) { return Lowered(a) == Lowered(b); }

// A library name as the search takes it: "/" read as "\", and ".dll" added
// when the file name has no extension.
std::u16string LibraryName(const WCHAR* given) {
    std::u16string name = given;
    for (auto& c : name)
        if (c == u'/') c = u'\\';
    size_t slash = name.rfind(u'\\');
    if (name.find(u'.', slash == std::u16string::npos ? 0 : slash) == std::u16string::npos) name += u".dll";
    return name;
}

std::u16string FilePart(const std::u16string& path) {
    size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The program's device path: where its file lies below the device's fs/.
// A program started from outside the device reports its host path as it is.
const std::u16string& ProgramPath() {
    Module& program = Program();
    if (!g_programPathKnown) {
        g_programPathKnown = true;
        char host[PATH_MAX];
        if (realpath("/proc/self/exe", host)) {
            std::u16string device;
            program.path = g_files.devicePathOf && g_files.devicePathOf(host, &device) ? device : FromUtf8(host);
        }
    }
    return program.path;
}

// HKEY_LOCAL_MACHINE "System\Platform\Disabled Libraries", value NAME = DWORD
// non-zero switches a built-in library off on this device.
bool IsLibraryDisabled(const std::u16string& name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\Platform\\Disabled Libraries", 0, KEY_QUERY_VALUE, &key) != 0)
        return false;
    DWORD type = 0, value = 0, size = sizeof value;
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == 0 && type == REG_DWORD && value != 0;
}

// A library file opened below the device root (never through a link that
// leads outside it), with the identity of the file it is.
struct LibraryFile {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    std::string hostPath;
    ~LibraryFile() {
        if (fd >= 0) close(fd);
    }
};

// Anything but a plain file (a pipe, a folder, a device node) is passed
// over as if it were not there; a file too large to be a library is found,
// and refused.
bool OpenLibraryFile(const std::u16string& devicePath, LibraryFile* file) {
    if (!g_files.open) return false;
    file->fd = g_files.open(devicePath.c_str(), &file->hostPath);
    struct stat st;
    if (file->fd < 0 || CheckPlainFile(file->fd, UINT64_MAX, &st) != PlainFile::Ok) return false;
    file->device = st.st_dev;
    file->inode = st.st_ino;
    return true;
}

// The device paths to try for a name, in search order.
std::vector<std::u16string> Candidates(const std::u16string& name) {
    if (name.find(u'\\') != std::u16string::npos) return {name};
    std::vector<std::u16string> paths;
    const std::u16string& program = ProgramPath();
    size_t slash = program.rfind(u'\\');
    if (!program.empty() && program[0] == u'\\' && slash != std::u16string::npos)
        paths.push_back(program.substr(0, slash + 1) + name);
    paths.push_back(u"\\Windows\\" + name);
    return paths;
}

Module* FindLoaded(const LibraryFile& file) {
    for (Module* m : g_libraries)
        if (m->kind != ModuleKind::Builtin && m->device == file.device && m->inode == file.inode) return m;
    return nullptr;
}

Module* FindBuiltin(const std::u16string& name) {
    for (Module* m : g_libraries)
        if (m->kind == ModuleKind::Builtin && SameName(m->builtinName, name)) return m;
    return nullptr;
}

// The file's bytes, or the error that kept them.
DWORD ReadWholeFile(int fd, std::vector<uint8_t>* bytes) {
    switch (ReadPlainFile(fd, kMaxLibraryFile, bytes)) {
    case PlainFile::Ok: return 0;
    case PlainFile::TooLarge: return ERROR_BAD_FORMAT;
    default: return ERROR_READ_FAULT;
    }
}

// An allocation of the loader that fails as the device's heap can.
bool OutOfMemory() {
    if (!HeapAllocationFails()) return false;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return true;
}

// Makes a module of a library file as what it is: a PE image or a host
// shared object. Anything else, or a damaged file, gives null and
// ERROR_BAD_FORMAT. The file's bytes, the module record and its resources
// are allocations that can fail, as on the device: null and
// ERROR_NOT_ENOUGH_MEMORY, with nothing kept.
std::unique_ptr<Module> LoadLibraryFile(const std::u16string& devicePath, LibraryFile& file) {
    std::vector<uint8_t> bytes;
    if (OutOfMemory()) return nullptr;
    if (DWORD error = ReadWholeFile(file.fd, &bytes)) {
        SetLastError(error);
        return nullptr;
    }
    if (OutOfMemory()) return nullptr;
    auto module = std::make_unique<Module>();
    module->kind = ModuleKind::ResourceLibrary;
    module->path = devicePath;
    module->hostPath = file.hostPath;
    module->device = file.device;
    module->inode = file.inode;
    if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') {
        if (OutOfMemory()) return nullptr;
        if (ParsePeImage(bytes.data(), bytes.size(), &module->resources)) return module;
    } else if (IsLoadableSharedObject(bytes.data(), bytes.size())) {
        // Loaded through the descriptor that was checked, not by name again.
        // The loader knows the object by that descriptor's name, so the
        // descriptor stays open (and its number taken) while it is loaded.
        module->kind = ModuleKind::HostLibrary;
        std::string self = "/proc/self/fd/" + std::to_string(file.fd);
        module->hostHandle = dlopen(self.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module->hostHandle) {
            module->hostFd = file.fd;
            file.fd = -1;
            return module;
        }
    }
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
}

HMODULE AsHandle(Module* m) { return reinterpret_cast<HMODULE>(m); }

}  // namespace

// Called while the platform loads, before any library is looked for.
void SetLibraryFileAccess(const LibraryFileAccess& access) { g_files = access; }

Module* ModuleFromHandle(HMODULE handle) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    if (!handle) return &Program();
    auto* m = reinterpret_cast<Module*>(handle);
    if (m == &Program() || g_libraries.count(m)) return m;
    return nullptr;
}

bool SetProgramResources(const void* bytes, size_t size) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    return ParseResFile(static_cast<const uint8_t*>(bytes), size, &Program().resources);
}

void SetProgramPath(const std::u16string& devicePath) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    Program().path = devicePath;
    g_programPathKnown = true;
}

extern "C" {

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    return GuardEntry(HMODULE(nullptr), [&]() -> HMODULE {
        std::lock_guard<std::recursive_mutex> hold(g_lock);
        if (!moduleName) return AsHandle(&Program());
        std::u16string name = LibraryName(moduleName);
        bool byPath = name.find(u'\\') != std::u16string::npos;
        for (Module* m : g_libraries) {
            const std::u16string& known = m->kind == ModuleKind::Builtin ? m->builtinName : m->path;
            if (byPath ? SameName(m->path, name) : SameName(FilePart(known), name)) return AsHandle(m);
        }
        if (!byPath && SameName(FilePart(ProgramPath()), name)) return AsHandle(&Program());
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    });
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    return GuardEntry(DWORD(0), [&]() -> DWORD {
        std::lock_guard<std::recursive_mutex> hold(g_lock);
        Module* m = ModuleFromHandle(module);
        if (!m) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        if (!fileName || size == 0) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        const std::u16string& path = m == &Program() ? ProgramPath() : m->path;
        int copied = CopyToBuffer(path, fileName, int(size > INT_MAX ? INT_MAX : size));
        if (size_t(copied) < path.size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return DWORD(copied);
    });
}

HMODULE LoadLibraryW(LPCWSTR fileName) {
    return GuardEntry(HMODULE(nullptr), [&]() -> HMODULE {
        std::lock_guard<std::recursive_mutex> hold(g_lock);
        if (!fileName || !*fileName) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        std::u16string name = LibraryName(fileName);
        bool bare = name.find(u'\\') == std::u16string::npos;

        if (bare && IsBuiltinLibrary(name) && !IsLibraryDisabled(name)) {
            if (Module* loaded = FindBuiltin(name)) {
                ++loaded->references;
                return AsHandle(loaded);
            }
            auto* m = new Module;
            m->kind = ModuleKind::Builtin;
            m->path = u"\\Windows\\" + Lowered(name);
            m->builtinName = name;
            g_libraries.insert(m);
            return AsHandle(m);
        }

        for (const std::u16string& candidate : Candidates(name)) {
            LibraryFile file;
            if (!OpenLibraryFile(candidate, &file)) continue;
            if (Module* loaded = FindLoaded(file)) {
                ++loaded->references;
                return AsHandle(loaded);
            }
            // The module is known by the file's own spelling of its name.
            std::u16string spelled;
            std::unique_ptr<Module> opened =
                LoadLibraryFile(g_files.devicePathOf(file.hostPath, &spelled) ? spelled : candidate, file);
            if (!opened) return nullptr;  // found but unusable: the search ends here
            Module* m = opened.release();
            g_libraries.insert(m);
            return AsHandle(m);
        }
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    });
}

BOOL FreeLibrary(HMODULE module) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        std::lock_guard<std::recursive_mutex> hold(g_lock);
        Module* m = module ? ModuleFromHandle(module) : nullptr;
        if (!m) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (m == &Program()) return TRUE;  // the program's own module stays for its life
        if (--m->references > 0) return TRUE;
        g_libraries.erase(m);
        if (m->hostHandle) dlclose(m->hostHandle);
        if (m->hostFd >= 0) close(m->hostFd);
        delete m;
        return TRUE;
    });
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName) {
    return GuardEntry(FARPROC(nullptr), [&]() -> FARPROC {
        std::lock_guard<std::recursive_mutex> hold(g_lock);
        Module* m = module ? ModuleFromHandle(module) : nullptr;
        if (!m) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        FARPROC found = nullptr;
        if (procName && !IS_INTRESOURCE(procName)) {
            std::string name = ToUtf8(procName);
            if (m->kind == ModuleKind::Builtin) found = FindBuiltinExport(m->builtinName, name);
            else if (m->kind == ModuleKind::HostLibrary)
                found = reinterpret_cast<FARPROC>(dlsym(m->hostHandle, name.c_str()));
        }
        if (!found) SetLastError(ERROR_PROC_NOT_FOUND);
        return found;
    });
}

}  // extern "C"
