// Opening ICU's collation library by the name of the version the platform
// was built with (see collation_library.h). Its symbols carry that version
// too (ICU renames them), so the names looked up are the renamed ones.
#include "kernel/collation_library.h"

#include <unicode/uvernum.h>

#include "kernel/host_functions.h"

#define ORBILO_NAME_OF(name) ORBILO_NAME_OF_EXPANDED(name)
#define ORBILO_NAME_OF_EXPANDED(name) #name
#define ORBILO_COLLATION_FUNCTION_NAME(name) ORBILO_NAME_OF(name),
#define ORBILO_COLLATION_FUNCTION_SLOT(name) &functions.name,

namespace {

const CollationLibrary* Open() {
    static CollationLibrary functions;
    const char* const names[] = {ORBILO_COLLATION_FUNCTIONS(ORBILO_COLLATION_FUNCTION_NAME)};
    void* const slots[] = {ORBILO_COLLATION_FUNCTIONS(ORBILO_COLLATION_FUNCTION_SLOT)};
    bool complete =
        OpenHostFunctions("libicui18n.so." U_ICU_VERSION_SHORT, names, slots, int(sizeof names / sizeof *names));
    return complete ? &functions : nullptr;
}

}  // namespace

const CollationLibrary* Collation() {
    static const CollationLibrary* const functions = Open();
    return functions;
}
