// Opening a path below a folder without leaving it, name by name, for hosts
// that refuse openat2 (kernels before 5.6, seccomp filters of some container
// runtimes, tools that do not know the call). It keeps the confinement that
// openat2 with RESOLVE_BENEATH gives: every name is opened with O_NOFOLLOW
// from the folder before it; a symbolic link is read and its target walked
// the same way; an absolute target or a ".." above the folder fails with
// EXDEV; more than 40 links fail with ELOOP.
#pragma once

#include <string>

// open(2) of `relative` below the folder `dirFd` (which stays open); -1
// with errno on failure.
int OpenBeneathByWalk(int dirFd, const std::string& relative, int flags, unsigned mode);
