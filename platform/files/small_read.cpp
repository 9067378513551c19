// One open, one fstat and as a rule one read per small file: the status
// says how much there is, so the read that finds the end is not needed.
#include "files/small_read.h"

#include <unistd.h>

#include "device/kernel.h"
#include "files/open_existing.h"
#include "kernel/plain_file.h"

bool ReadSmallDeviceFile(const WCHAR* path, size_t maxBytes, std::string* content, struct stat* status) {
    // The file is closed again before anything else happens, so its
    // no-waiting flag never needs clearing.
    std::string relative;
    int fd = OpenExistingForReading(path, &relative);
    if (fd < 0) return false;
    struct stat st;
    std::string data;
    PlainFile result = ReadPlainFile(fd, maxBytes, &data, &st);
    close(fd);
    switch (result) {
    case PlainFile::Ok: break;
    case PlainFile::TooLarge: SetLastError(ERROR_BAD_FORMAT); return false;
    case PlainFile::NotPlain: SetLastError(ERROR_ACCESS_DENIED); return false;
    default: SetLastError(ERROR_READ_FAULT); return false;
    }
    *content = std::move(data);
    if (status) *status = st;
    SetLastError(0);  // as a successful CreateFileW leaves it
    return true;
}
