// Opening SQLite by the name its library has had for every version 3.
#include "registry/sqlite_library.h"

#include "kernel/host_functions.h"

namespace {

const SqliteLibrary* Open() {
    static SqliteLibrary functions;
    bool complete = ORBILO_OPEN_HOST_LIBRARY("libsqlite3.so.0", ORBILO_SQLITE_FUNCTIONS, functions);
    return complete ? &functions : nullptr;
}

}  // namespace

const SqliteLibrary* SqliteLib() {
    static const SqliteLibrary* const functions = Open();
    return functions;
}
