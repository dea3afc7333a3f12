/*
 * Adapters for the tests, from one source. What they do is set by the
 * environment when Start runs:
 *   TEST_ADAPTER_LOG       file: each call appended as "start '<profile>' <reserved>" or "stop"
 *   TEST_ADAPTER_RESULT    what Start returns (default 0)
 *   TEST_ADAPTER_CRASH     1: Start crashes
 *   TEST_ADAPTER_THREADS   threads that call back, TEST_ADAPTER_CALLS times each, with the
 *                          codes of TEST_ADAPTER_CODES in turn (default "-1,-4,-2,-3") and
 *                          info = thread << 24 | call; TEST_ADAPTER_TURNS 1: one call at a
 *                          time across the threads, in thread order
 *   TEST_ADAPTER_GO        file: the threads begin calling once it exists
 *   TEST_ADAPTER_ACKS      file: one call at a time across the threads, each with a line
 *                          "<ns before> <ns after> <result>" (CLOCK_MONOTONIC around the
 *                          call) written once the callback has returned
 *   TEST_ADAPTER_PAUSE_US  a pause after each call
 *   TEST_ADAPTER_INSIDE    a code to send from inside Start
 *   TEST_ADAPTER_LEAVE     1: the stop request returns without ending the threads
 *   TEST_ADAPTER_HOLD_STOP file: the stop request returns only once it exists
 * and by how it is built:
 *   NO_START   exports "Begin" instead of "Start"
 *   MANGLED    exports "Start" under its C++ name only
 *   NO_OWN_START  defines no "Start"; with USES_START it needs the one of a
 *                 library it is linked to
 *   USES_MARKER   needs a library the loader will not find
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "temparix_adapter.h"

#ifndef O_CLOEXEC
#define O_CLOEXEC 0 /* Windows: no program is started from here */
#endif

#ifndef NO_OWN_START

#define MAX_THREADS 64

static TemparixAdapterCallback callback;
static pthread_t threads[MAX_THREADS];
static int thread_count;
static int calls;
static int codes[16];
static int code_count;
static atomic_int stopping;
static int turns;
static int turn;
static pthread_mutex_t turn_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t turn_moved = PTHREAD_COND_INITIALIZER;

static void Log(const char* text) {
    const char* path = getenv("TEST_ADAPTER_LOG");
    if (!path) return;
    FILE* f = fopen(path, "ab");
    if (!f) return;
    fprintf(f, "%s\n", text);
    fclose(f);
}

static int Number(const char* name, int otherwise) {
    const char* v = getenv(name);
    return v && *v ? atoi(v) : otherwise;
}

static pthread_mutex_t ack_lock = PTHREAD_MUTEX_INITIALIZER;
static int ack_fd = -1;

static long long Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

/* The call, and with TEST_ADAPTER_ACKS its line once it has returned. */
static void Call(intptr_t info, int code) {
    if (ack_fd < 0) {
        callback(info, code);
        return;
    }
    pthread_mutex_lock(&ack_lock);
    const long long before = Now();
    const int32_t result = callback(info, code);
    const long long after = Now();
    char line[96];
    const int n = snprintf(line, sizeof line, "%lld %lld %d\n", before, after, (int)result);
    if (write(ack_fd, line, (size_t)n) != n) abort();
    pthread_mutex_unlock(&ack_lock);
}

static void* Caller(void* arg) {
    const intptr_t index = (intptr_t)arg;
    const char* go = getenv("TEST_ADAPTER_GO");
    while (go && access(go, F_OK) != 0 && !stopping) usleep(1000);
    const int pause = Number("TEST_ADAPTER_PAUSE_US", 0);
    for (int i = 0; i < calls && !stopping; ++i) {
        if (turns) {
            pthread_mutex_lock(&turn_lock);
            while (turn % thread_count != index && !stopping)
                pthread_cond_wait(&turn_moved, &turn_lock);
        }
        Call(index << 24 | i, codes[i % code_count]);
        if (pause) usleep((useconds_t)pause);
        if (turns) {
            ++turn;
            pthread_cond_broadcast(&turn_moved);
            pthread_mutex_unlock(&turn_lock);
        }
    }
    /* A thread left behind keeps calling until the process ends. */
    if (Number("TEST_ADAPTER_LEAVE", 0)) {
        while (!stopping) usleep(1000);
        for (;;) {
            usleep(1000);
            callback(0, TEMPARIX_CMD_LAP);
        }
    }
    return NULL;
}

static const char* kept_profile;

static int32_t StartImpl(const char* profile, intptr_t reserved, TemparixAdapterCallback cb) {
    char line[512];
    if (!profile && !reserved && !cb) {
        /* The profile text given at the start must still be there. */
        snprintf(line, sizeof line, "stop '%s'", kept_profile ? kept_profile : "(none)");
        Log(line);
        kept_profile = NULL;
        stopping = 1;
        pthread_mutex_lock(&turn_lock);
        pthread_cond_broadcast(&turn_moved);
        pthread_mutex_unlock(&turn_lock);
        if (!Number("TEST_ADAPTER_LEAVE", 0))
            for (int i = 0; i < thread_count; ++i) pthread_join(threads[i], NULL);
        thread_count = 0;
        const char* hold = getenv("TEST_ADAPTER_HOLD_STOP");
        while (hold && access(hold, F_OK) != 0) usleep(1000);
        if (hold) Log("stop returned");
        return 0;
    }
    snprintf(line, sizeof line, "start '%s' %ld", profile ? profile : "(null)", (long)reserved);
    Log(line);
    kept_profile = profile;
#ifdef USES_MARKER
    extern int TestAdapterMarker(void);
    TestAdapterMarker(); /* from a library the loader has to find */
#endif
    if (Number("TEST_ADAPTER_CRASH", 0)) abort(); /* a signal the sanitizers leave alone */
    callback = cb;
    stopping = 0;
    turn = 0;
    turns = Number("TEST_ADAPTER_TURNS", 0);
    calls = Number("TEST_ADAPTER_CALLS", 0);
    code_count = 0;
    const char* list = getenv("TEST_ADAPTER_CODES");
    if (!list) list = "-1,-4,-2,-3";
    for (const char* p = list; *p && code_count < 16; p = strchr(p, ',') ? strchr(p, ',') + 1 : "")
        codes[code_count++] = atoi(p);
    if (getenv("TEST_ADAPTER_ACKS") && ack_fd < 0)
        ack_fd = open(getenv("TEST_ADAPTER_ACKS"), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (getenv("TEST_ADAPTER_INSIDE")) cb(0, Number("TEST_ADAPTER_INSIDE", 0));
    const int wanted = Number("TEST_ADAPTER_THREADS", 0);
    for (thread_count = 0; thread_count < wanted && thread_count < MAX_THREADS; ++thread_count)
        pthread_create(&threads[thread_count], NULL, Caller, (void*)(intptr_t)thread_count);
    return Number("TEST_ADAPTER_RESULT", 0);
}

#if defined(NO_START)
TEMPARIX_ADAPTER_EXPORT int32_t Begin(const char* p, intptr_t r, TemparixAdapterCallback cb) {
    return StartImpl(p, r, cb);
}
#elif defined(MANGLED)
TEMPARIX_ADAPTER_EXPORT int32_t
MangledStart(const char* p, intptr_t r, TemparixAdapterCallback cb) __asm__("_Z5StartPKclPFiliE");
int32_t MangledStart(const char* p, intptr_t r, TemparixAdapterCallback cb) {
    return StartImpl(p, r, cb);
}
#else
TEMPARIX_ADAPTER_EXPORT int32_t TEMPARIX_ADAPTER_CALL Start(const char* p, intptr_t r,
                                                            TemparixAdapterCallback cb) {
    return StartImpl(p, r, cb);
}
#endif

#else
/* Only the library this one depends on has a "Start". */
TEMPARIX_ADAPTER_EXPORT int TestAdapterMarker(void) {
#ifdef USES_START
    /* A reference, so the dependency stays. */
    TemparixAdapterStart volatile keep = Start;
    return keep != 0;
#else
    return 1;
#endif
}
#endif
