// Statuses (and the texts of shortcuts) that a folder listing has just read. A menu scan lists a folder
// and then asks the shell about every entry, twice: with this cache those
// questions need no second trip to the disk. An entry is trusted for one
// second after its listing ended; this process's own changes drop it at once.
// Only descriptions use it (the folder search, SHGetFileInfo and the
// shell's reads of shortcuts); opening, deleting and GetFileAttributesW
// always ask the host.
#pragma once

#include <stdint.h>
#include <sys/stat.h>
#include <time.h>

#include <string>

struct RecentStatus {
    struct stat status;  // links followed
    timespec born;       // birth time, else the status change time
};

// A folder listing on this thread begins: what the listings before the one
// before it remembered may then make room (a scan asks about a folder's
// entries only up to the end of its second listing).
void BeginStatusListing();
// Makes room at once for the `count` entries the listing begun will remember.
void ReserveStatusRoom(size_t count);
// The listing on this thread has ended: what it remembered is trusted for a
// second from now.
void EndStatusListing();
// `content`, when given, is the whole file as read with that status: a
// shortcut that the listing read for the shell, which asks for it next.
void RememberStatus(const std::string& relative, const RecentStatus& recent, const std::string* content = nullptr);
// One status kept beside the table until the next: an entry of a folder too
// large to keep whole, asked about right after it was handed out.
void RememberLoneStatus(const std::string& relative, const RecentStatus& recent);
bool FindRecentStatus(const std::string& relative, RecentStatus* recent);
// The status and the whole content of a file as a listing of the last
// second read them.
bool FindRecentContent(const std::string& relative, RecentStatus* recent, std::string* content);
// How many changes this process has made to its files so far: what was
// read before the count moved may no longer hold.
uint64_t StatusChanges();
// Drops the entry and the status of its folder; the tree form also drops
// everything below it (for a folder that goes away).
void ForgetStatus(const std::string& relative);
void ForgetStatusTree(const std::string& relative);
