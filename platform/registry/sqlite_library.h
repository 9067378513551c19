// SQLite, opened by the registry when a program first connects to it rather
// than linked to every program: a program that never reads the registry
// (most of the host tools, menutree over a folder named on its command line)
// does not load it, nor pay for it at its start.
#pragma once

#include <sqlite3.h>

// Every SQLite function the registry uses.
#define ORBILO_SQLITE_FUNCTIONS(X)                                                                               \
    X(sqlite3_config) X(sqlite3_open_v2) X(sqlite3_close_v2) X(sqlite3_extended_result_codes) X(sqlite3_busy_timeout) \
    X(sqlite3_exec) X(sqlite3_errmsg) X(sqlite3_errstr) X(sqlite3_prepare_v2) X(sqlite3_prepare_v3) X(sqlite3_step)    \
    X(sqlite3_reset) X(sqlite3_finalize) X(sqlite3_bind_blob) X(sqlite3_bind_int64) X(sqlite3_bind_text16)            \
    X(sqlite3_bind_zeroblob) X(sqlite3_column_blob) X(sqlite3_column_bytes) X(sqlite3_column_bytes16)                 \
    X(sqlite3_column_int64) X(sqlite3_column_text) X(sqlite3_column_text16) X(sqlite3_changes)                        \
    X(sqlite3_last_insert_rowid) X(sqlite3_db_handle) X(sqlite3_db_status) X(sqlite3_db_release_memory)     \
    X(sqlite3_total_changes) X(sqlite3_blob_open) X(sqlite3_blob_read) X(sqlite3_blob_close) X(sqlite3_system_errno) X(sqlite3_get_autocommit)

struct SqliteLibrary {
#define ORBILO_SQLITE_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
    ORBILO_SQLITE_FUNCTIONS(ORBILO_SQLITE_FUNCTION_POINTER)
#undef ORBILO_SQLITE_FUNCTION_POINTER
};

// The functions, the library opened on the first call (from any thread; a
// second caller waits for the first); null when the library or one of its
// functions cannot be had, and the registry then cannot be opened.
const SqliteLibrary* SqliteLib();
// The functions, for the code that runs only on an open connection (the
// library was there to open it).
inline const SqliteLibrary& Sql() { return *SqliteLib(); }
