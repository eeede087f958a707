/* LD_PRELOAD shim for the kill test: counts the database writes (SQLite's pwrite64 calls) of a
 * run and, with KILLTEST_AT=n, ends the process with SIGKILL just before the n-th one. With
 * KILLTEST_COUNT=file the number of writes is left in that file at exit. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long g_writes;

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) {
    typedef ssize_t (*Pwrite)(int, const void*, size_t, off_t);
    static Pwrite real;
    if (!real) {
        /* dlsym gives an object pointer; POSIX lets it be copied into a function pointer. */
        void* sym = dlsym(RTLD_NEXT, "pwrite64");
        memcpy(&real, &sym, sizeof real);
    }
    ++g_writes;
    const char* at = getenv("KILLTEST_AT");
    if (at && atol(at) == g_writes) kill(getpid(), SIGKILL);
    return real(fd, buf, n, off);
}

__attribute__((destructor)) static void report(void) {
    const char* path = getenv("KILLTEST_COUNT");
    if (!path) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "%ld\n", g_writes);
    fclose(f);
}
