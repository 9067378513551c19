// Functions of a host library that the platform opens by file name when they
// are first needed instead of linking the library to every program (see
// gdi/font_libraries.h and kernel/collation_library.h).
#pragma once

// Opens LIBRARY (its own symbols kept local to it) and stores the address of
// each of the COUNT functions NAMES through the matching pointer of SLOTS
// (each the address of a function pointer); true when the library and every
// function are there.
bool OpenHostFunctions(const char* library, const char* const* names, void* const* slots, int count);

// Opens `file` and fills the pointers of `table` for the functions of LIST
// (an X-macro list of names, each a member of the table's type); true when
// the library and every function are there. A name that a header renames
// (as ICU's headers add their version) is looked up as renamed.
#define ORBILO_OPEN_HOST_LIBRARY(file, LIST, table)                                      \
    [](auto& functions) {                                                                \
        const char* const names[] = {LIST(ORBILO_HOST_FUNCTION_NAME)};                   \
        void* const slots[] = {LIST(ORBILO_HOST_FUNCTION_SLOT)};                         \
        return OpenHostFunctions(file, names, slots, int(sizeof names / sizeof *names)); \
    }(table)
#define ORBILO_HOST_FUNCTION_NAME(name) ORBILO_HOST_FUNCTION_TEXT(name),
#define ORBILO_HOST_FUNCTION_TEXT(name) #name
#define ORBILO_HOST_FUNCTION_SLOT(name) &functions.name,
