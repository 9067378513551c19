// Opening, checking and reading the platform's own files (see plain_file.h).
#include "kernel/plain_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

PlainFile Judge(int fd, uint64_t maxBytes, struct stat* status) {
    struct stat st;
    if (fstat(fd, &st) != 0) return PlainFile::ReadFault;
    if (!S_ISREG(st.st_mode)) return PlainFile::NotPlain;
    if (uint64_t(st.st_size) > maxBytes) return PlainFile::TooLarge;
    if (status) *status = st;
    return PlainFile::Ok;
}

// Reads from the start (whatever was read of the descriptor before) until
// the end or until more than maxBytes are in. A plain file that
// gave all its status promised, and less than asked, is at its end; else
// only a read of nothing says so.
template <typename Bytes>
PlainFile ReadAll(int fd, size_t expected, size_t maxBytes, Bytes* data) {
    size_t done = 0;
    data->resize(std::min(expected, maxBytes) + 1);
    for (;;) {
        ssize_t n = pread(fd, reinterpret_cast<char*>(data->data()) + done, data->size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            data->clear();
            return PlainFile::ReadFault;
        }
        done += size_t(n);
        if (n == 0 || (done == expected && done < data->size()) || done > maxBytes) break;
        if (done == data->size()) data->resize(std::min(data->size() * 2, maxBytes + 1));
    }
    if (done > maxBytes) {
        data->clear();
        return PlainFile::TooLarge;
    }
    data->resize(done);
    return PlainFile::Ok;
}

template <typename Bytes>
PlainFile ReadChecked(int fd, size_t maxBytes, Bytes* content, struct stat* status) {
    struct stat st;
    PlainFile result = Judge(fd, maxBytes, &st);
    if (result != PlainFile::Ok) return result;
    result = ReadAll(fd, size_t(st.st_size), maxBytes, content);
    if (result == PlainFile::Ok && status) *status = st;
    return result;
}

template <typename Bytes>
PlainFile ReadHost(const std::string& path, size_t maxBytes, Bytes* content) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return PlainFile::OpenFailed;
    PlainFile result = ReadChecked(fd, maxBytes, content, nullptr);
    close(fd);
    return result;
}

}  // namespace

PlainFile CheckPlainFile(int fd, uint64_t maxBytes, struct stat* status) {
    PlainFile result = Judge(fd, maxBytes, status);
    if (result != PlainFile::Ok) return result;
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || ((flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) return PlainFile::ReadFault;
    return PlainFile::Ok;
}

PlainFile ReadPlainFile(int fd, size_t maxBytes, std::string* content, struct stat* status) {
    return ReadChecked(fd, maxBytes, content, status);
}

PlainFile ReadPlainFile(int fd, size_t maxBytes, std::vector<uint8_t>* content, struct stat* status) {
    return ReadChecked(fd, maxBytes, content, status);
}

int OpenHostPlainFile(const std::string& path, uint64_t maxBytes, PlainFile* result, struct stat* status) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *result = PlainFile::OpenFailed;
        return -1;
    }
    *result = CheckPlainFile(fd, maxBytes, status);
    if (*result == PlainFile::Ok) return fd;
    close(fd);
    return -1;
}

PlainFile ReadHostPlainFile(const std::string& path, size_t maxBytes, std::string* content) {
    return ReadHost(path, maxBytes, content);
}

PlainFile ReadHostPlainFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* content) {
    return ReadHost(path, maxBytes, content);
}
