// One open, one fstat and as a rule one read per small file: the status
// says how much there is, so the read that finds the end is not needed.
#include "files/small_read.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "device/kernel.h"
#include "files/open_existing.h"

namespace {

// Reads until the end or until more than maxBytes are in: a file that grows
// while it is read is still told to be too large.
bool ReadAll(int fd, size_t expected, size_t maxBytes, std::string* data) {
    size_t done = 0;
    data->resize(std::min(expected, maxBytes) + 1);
    for (;;) {
        ssize_t n = read(fd, data->data() + done, data->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += size_t(n);
        // A plain file that gave all its status promised, and less than
        // asked, is at its end; otherwise only a read of nothing says so.
        if (n == 0 || (done == expected && done < data->size()) || done > maxBytes) break;
        if (done == data->size()) data->resize(std::min(data->size() * 2, maxBytes + 1));
    }
    data->resize(done);
    return true;
}

}  // namespace

bool ReadSmallDeviceFile(const WCHAR* path, size_t maxBytes, std::string* content, struct stat* status) {
    // The file is closed again before anything else happens, so its
    // no-waiting flag never needs clearing.
    std::string relative;
    int fd = OpenExistingForReading(path, &relative);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::string data;
    bool ok = ReadAll(fd, size_t(st.st_size), maxBytes, &data);
    close(fd);
    if (!ok) {
        SetLastError(ERROR_READ_FAULT);
        return false;
    }
    if (data.size() > maxBytes) {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    *content = std::move(data);
    if (status) *status = st;
    SetLastError(0);  // as a successful CreateFileW leaves it
    return true;
}
