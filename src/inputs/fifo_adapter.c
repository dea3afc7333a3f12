/*
 * A sample adapter: commands from lines written into a FIFO.
 *
 * Start(profile, ...) makes the FIFO $XDG_RUNTIME_DIR/temparix/fifo-adapter<profile>
 * (mode 0600 in a 0700 folder of the user's) and reads it on a thread of its
 * own. A line "start", "stop", "reset" or "lap" (any case, blanks and a CR
 * around it ignored) sends that command; other lines, and lines over 80
 * bytes, are dropped. A command the program cannot take yet (its queue is
 * full) is offered again until it is taken or the adapter is stopped, so the
 * FIFO's writer waits rather than a lap being lost. Timing hardware that speaks text on a serial
 * line is bridged without any tool:  cat /dev/ttyACM0 > $XDG_RUNTIME_DIR/temparix/fifo-adapter
 *
 * Start returns -1 and touches nothing when the folder or the FIFO is not
 * the user's own, or is something else than a folder and a FIFO.
 * Start(NULL, 0, NULL) stops the reader, waits for it and removes the FIFO.
 */
#define _GNU_SOURCE
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temparix_adapter.h"

#define MAX_LINE 80

static TemparixAdapterCallback callback;
static pthread_t reader;
static int running;
static int fifo = -1;
static int wake = -1;
static char path[4096];

/* A folder or FIFO of the user's alone, not reached through a link. */
static int Private(const struct stat* st, mode_t type) {
    return (st->st_mode & S_IFMT) == type && st->st_uid == getuid() && (st->st_mode & 077) == 0;
}

static void Command(char* line, size_t length) {
    while (length > 0 && (isspace((unsigned char)line[length - 1]))) --length;
    size_t from = 0;
    while (from < length && isspace((unsigned char)line[from])) ++from;
    line[length] = '\0';
    const char* word = line + from;
    static const struct {
        const char* word;
        int32_t code;
    } known[] = {{"start", TEMPARIX_CMD_START},
                 {"stop", TEMPARIX_CMD_STOP},
                 {"reset", TEMPARIX_CMD_RESET},
                 {"lap", TEMPARIX_CMD_LAP}};
    for (size_t i = 0; i < sizeof known / sizeof known[0]; ++i) {
        if (strcasecmp(word, known[i].word) != 0) continue;
        /* Refused: offered again a millisecond later, until the stop request. */
        struct pollfd stop = {wake, POLLIN, 0};
        while (callback(0, known[i].code) == 0) {
            if (poll(&stop, 1, 1) != 0 && (stop.revents || errno != EINTR)) return;
        }
    }
}

static void* Read(void* unused) {
    (void)unused;
    char line[MAX_LINE + 1];
    size_t length = 0;
    int overlong = 0;
    struct pollfd fds[2] = {{fifo, POLLIN, 0}, {wake, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break; /* the stop request */
        char chunk[512];
        const ssize_t n = read(fifo, chunk, sizeof chunk);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n') {
                if (!overlong) Command(line, length);
                length = 0;
                overlong = 0;
            } else if (length < MAX_LINE) {
                line[length++] = chunk[i];
            } else {
                overlong = 1;
            }
        }
    }
    return NULL;
}

static void Stop(void) {
    if (!running) return;
    const uint64_t one = 1;
    if (write(wake, &one, sizeof one) != sizeof one) { /* the reader ends at the close below */
    }
    pthread_join(reader, NULL);
    close(fifo);
    close(wake);
    unlink(path);
    fifo = wake = -1;
    running = 0;
}

TEMPARIX_ADAPTER_EXPORT int32_t TEMPARIX_ADAPTER_CALL Start(const char* profile, intptr_t reserved,
                                                            TemparixAdapterCallback cb) {
    (void)reserved;
    Stop();
    if (!profile || !cb) return 0;

    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return -1;
    char folder[4096];
    if (snprintf(folder, sizeof folder, "%s/temparix", runtime) >= (int)sizeof folder ||
        snprintf(path, sizeof path, "%s/fifo-adapter%s", folder, profile) >= (int)sizeof path ||
        strchr(profile, '/'))
        return -1;
    struct stat st;
    if (mkdir(folder, 0700) != 0 && errno != EEXIST) return -1;
    if (lstat(folder, &st) != 0 || !Private(&st, S_IFDIR)) return -1;
    if (mkfifo(path, 0600) != 0 && errno != EEXIST) return -1;
    if (lstat(path, &st) != 0 || !Private(&st, S_IFIFO)) return -1;
    /* Read and write: the FIFO never reads as ended when a writer closes. */
    fifo = open(path, O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened;
    if (fifo < 0 || fstat(fifo, &opened) != 0 || opened.st_ino != st.st_ino ||
        opened.st_dev != st.st_dev) {
        if (fifo >= 0) close(fifo);
        fifo = -1;
        return -1;
    }
    wake = eventfd(0, EFD_CLOEXEC);
    callback = cb;
    if (wake < 0 || pthread_create(&reader, NULL, Read, NULL) != 0) {
        close(fifo);
        if (wake >= 0) close(wake);
        fifo = wake = -1;
        unlink(path);
        return -1;
    }
    running = 1;
    return 0;
}
