// The one way the platform reads a file for itself (libraries, icon themes
// and their caches, icons, desktop entries, shortcuts, pictures): opened
// without waiting, so that a pipe or a device node put in its place never
// blocks; judged a plain file by the status of the descriptor it opened, not
// by a look at the name before; and read within a cap that fits its kind,
// so that a huge or sparse file costs nothing.
#pragma once

#include <stdint.h>
#include <sys/stat.h>

#include <string>
#include <vector>

enum class PlainFile {
    Ok,
    OpenFailed,  // errno tells why
    NotPlain,    // a folder, pipe, socket or device node
    TooLarge,    // more than the cap
    ReadFault,
};

// Of a descriptor opened with O_NONBLOCK that is kept for later use (mapped,
// read in parts, handed on): checks that it is a plain file of at most
// maxBytes and clears O_NONBLOCK, so that its reads wait as usual again. The
// descriptor stays open whatever the answer.
PlainFile CheckPlainFile(int fd, uint64_t maxBytes, struct stat* status = nullptr);

// Checks a descriptor as CheckPlainFile does and reads all of it from its
// start, at most maxBytes: a file that grows past the cap while it is read
// is TooLarge. One status and, as a rule, one read. The no-waiting flag is
// left as it is: a plain file's reads never wait for a writer.
PlainFile ReadPlainFile(int fd, size_t maxBytes, std::string* content, struct stat* status = nullptr);
PlainFile ReadPlainFile(int fd, size_t maxBytes, std::vector<uint8_t>* content, struct stat* status = nullptr);

// A host file opened read-only and without waiting, then checked; -1 with
// the answer in *result otherwise (errno kept for OpenFailed).
int OpenHostPlainFile(const std::string& path, uint64_t maxBytes, PlainFile* result, struct stat* status = nullptr);

// A whole host file, opened, read within the cap and closed.
PlainFile ReadHostPlainFile(const std::string& path, size_t maxBytes, std::string* content);
PlainFile ReadHostPlainFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* content);
