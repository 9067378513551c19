// Opening ICU's collation library by the name of the version the platform
// was built with (see collation_library.h). Its symbols carry that version
// too (ICU renames them), so the names looked up are the renamed ones.
#include "kernel/collation_library.h"

#include <dlfcn.h>
#include <unicode/uvernum.h>

#define ORBILO_NAME_OF(name) ORBILO_NAME_OF_EXPANDED(name)
#define ORBILO_NAME_OF_EXPANDED(name) #name

namespace {

const CollationLibrary* Open() {
    void* library = dlopen("libicui18n.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static CollationLibrary functions;
    bool complete = true;
#define ORBILO_RESOLVE(name)                                                        \
    *reinterpret_cast<void**>(&functions.name) = dlsym(library, ORBILO_NAME_OF(name)); \
    complete = complete && functions.name;
    ORBILO_COLLATION_FUNCTIONS(ORBILO_RESOLVE)
#undef ORBILO_RESOLVE
    return complete ? &functions : nullptr;
}

}  // namespace

const CollationLibrary* Collation() {
    static const CollationLibrary* const functions = Open();
    return functions;
}
