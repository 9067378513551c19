/* The floor under a menu scan: the least a program can do to read the same
 * tree. Lists every folder once and opens and reads every ".lnk" file once
 * (relative to its folder, no path lookups), nothing else. Prints the number
 * of entries met. Usage: scan_floor HOSTDIR */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

static long Walk(int dirFd) {
    DIR* dir = fdopendir(dirFd);
    if (!dir) return 0;
    long count = 0;
    struct dirent* entry;
    while ((entry = readdir(dir))) {
        const char* name = entry->d_name;
        if (!strcmp(name, ".") || !strcmp(name, "..")) continue;
        ++count;
        if (entry->d_type == DT_DIR) {
            int child = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (child >= 0) count += Walk(child);
            continue;
        }
        size_t n = strlen(name);
        if (n < 4 || strcasecmp(name + n - 4, ".lnk")) continue;
        int fd = openat(dirfd(dir), name, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char text[4097];
        if (read(fd, text, sizeof text) < 0) perror(name);
        close(fd);
    }
    closedir(dir);
    return count;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: scan_floor HOSTDIR\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    printf("%ld\n", Walk(fd));
    return 0;
}
