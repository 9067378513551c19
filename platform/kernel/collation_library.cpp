// Opening ICU's collation library by the name of the version the platform
// was built with (see collation_library.h). Its symbols carry that version
// too (ICU renames them), so the names looked up are the renamed ones.
#include "kernel/collation_library.h"

#include <unicode/uvernum.h>

#include "kernel/host_functions.h"

namespace {

const CollationLibrary* Open() {
    static CollationLibrary functions;
    bool complete =
        ORBILO_OPEN_HOST_LIBRARY("libicui18n.so." U_ICU_VERSION_SHORT, ORBILO_COLLATION_FUNCTIONS, functions);
    return complete ? &functions : nullptr;
}

}  // namespace

const CollationLibrary* Collation() {
    static const CollationLibrary* const functions = Open();
    return functions;
}
