// Opening SQLite by the name its library has had for every version 3.
#include "registry/sqlite_library.h"

#include "kernel/host_functions.h"

#define ORBILO_NAME_OF(name) #name,
#define ORBILO_SLOT_OF(name) &functions.name,

namespace {

const SqliteLibrary* Open() {
    static SqliteLibrary functions;
    const char* const names[] = {ORBILO_SQLITE_FUNCTIONS(ORBILO_NAME_OF)};
    void* const slots[] = {ORBILO_SQLITE_FUNCTIONS(ORBILO_SLOT_OF)};
    bool complete = OpenHostFunctions("libsqlite3.so.0", names, slots, int(sizeof names / sizeof *names));
    return complete ? &functions : nullptr;
}

}  // namespace

const SqliteLibrary* SqliteLib() {
    static const SqliteLibrary* const functions = Open();
    return functions;
}
