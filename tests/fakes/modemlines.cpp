// Preloaded into a program (LD_PRELOAD): serves the modem-line ioctls of one
// pseudo-terminal, which has no modem lines of its own, from a state file the
// test flips, and logs the output lines the program sets. MODEMLINES_TTY
// names the terminal, MODEMLINES_STATE the file.

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "fakes/modemlines.h"

namespace {

// Maps the state file on first use and keeps the result, even a null one, for the life of the
// process. Both environment variables must therefore be set before the program starts. Null turns
// the interception off.
ModemLinesState* State() {
    static ModemLinesState* state = []() -> ModemLinesState* {
        const char* path = std::getenv("MODEMLINES_STATE");
        if (!path) return nullptr;
        // This call lands in the open defined below, which asks Denied. That compares paths before
        // it calls State, otherwise this initialiser would be entered again while still running.
        const int fd = ::open(path, O_RDWR | O_CLOEXEC);
        if (fd < 0) return nullptr;
        void* p =
            ::mmap(nullptr, sizeof(ModemLinesState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        // The mapping outlives the closed descriptor, and being shared it shows the test's changes
        // at once.
        return p == MAP_FAILED ? nullptr : static_cast<ModemLinesState*>(p);
    }();
    return state;
}

// Resolves the descriptor through /proc on every call, so duplicated and reused numbers are judged
// rightly. MODEMLINES_TTY must be spelled exactly as the link's target.
bool Ours(int fd) {
    const char* tty = std::getenv("MODEMLINES_TTY");
    if (!tty || !State()) return false;
    char link[64], target[256];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink adds no terminator, so one byte is kept back for it.
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = 0;
    return std::strcmp(target, tty) == 0;
}

int Fail(int error) {
    errno = error;
    return -1;
}

// Logs a change of the output lines with its monotonic time in nanoseconds. Setting the value
// already held adds no entry. The log is a ring: after kChanges entries the oldest is overwritten,
// while the count keeps growing.
void SetOutputs(ModemLinesState* s, int outputs) {
    if (s->outputs.exchange(outputs) == outputs) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint32_t i = s->changes.load();
    s->change[i % ModemLinesState::kChanges] = {ts.tv_sec * 1000000000LL + ts.tv_nsec, outputs};
    s->changes = i + 1;  // published after the entry
}

bool Denied(const char* path) {
    const char* tty = std::getenv("MODEMLINES_TTY");
    // The path first: State() itself opens a file.
    return tty && path && std::strcmp(path, tty) == 0 && State() && State()->denied;
}

template <class Real>
int OpenAs(const char* name, Real*& real, const char* path, int flags, va_list ap) {
    // RTLD_NEXT finds the next definition after this library's, where a plain lookup could return
    // this function again.
    if (!real) real = reinterpret_cast<Real*>(dlsym(RTLD_NEXT, name));
    // The mode argument exists only with these flags, and reading it otherwise is undefined.
    // O_TMPFILE consists of several bits, one shared with O_DIRECTORY, so all of them must match.
    const bool withMode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = withMode ? va_arg(ap, mode_t) : 0;
    if (Denied(path)) return Fail(EACCES);
    return real(path, flags, mode);
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) {
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    using Real = int (*)(int, unsigned long, ...);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "ioctl"));
    const bool modem = request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS ||
                       request == TIOCMBIC || request == TIOCMIWAIT || request == TIOCGICOUNT;
    // Testing the request first spares other calls the /proc lookup; they reach the real ioctl
    // unchanged.
    if (!modem || !Ours(fd)) return real(fd, request, arg);
    ModemLinesState* s = State();
    if (s->unplugged) return Fail(EIO);
    const int outputs = TIOCM_DTR | TIOCM_RTS;
    switch (request) {
        case TIOCMGET:
            if (s->statusError) return Fail(s->statusError);
            *static_cast<int*>(arg) = s->inputs.load() | s->outputs.load();
            return 0;
        // Only DTR and RTS can be set; input bits in the argument are dropped. TIOCMBIS and
        // TIOCMBIC go the same way, adding to or taking from the current outputs.
        case TIOCMSET:
            SetOutputs(s, *static_cast<int*>(arg) & outputs);
            return 0;
        case TIOCMBIS:
            SetOutputs(s, s->outputs | (*static_cast<int*>(arg) & outputs));
            return 0;
        case TIOCMBIC:
            SetOutputs(s, s->outputs & ~(*static_cast<int*>(arg) & outputs));
            return 0;
        case TIOCGICOUNT: {
            auto* c = static_cast<serial_icounter_struct*>(arg);
            std::memset(c, 0, sizeof *c);
            c->dsr = static_cast<int>(s->dsr.load());
            c->cts = static_cast<int>(s->cts.load());
            return 0;
        }
        case TIOCMIWAIT: {
            // This request passes the mask by value in the pointer argument, so it must not be
            // dereferenced.
            const auto mask = reinterpret_cast<uintptr_t>(arg);
            // Counters are compared, not levels, so a line that flips twice and ends where it
            // began still wakes the wait.
            const uint32_t dsr = s->dsr, cts = s->cts;
            // Set after the snapshot: a test that sees it can flip a line knowing the change will
            // be noticed.
            s->waiting = 1;
            for (;;) {
                // Read before the checks, so a flip landing between them and the wait leaves this
                // value outdated instead of going unseen.
                const uint32_t seen = s->flips;
                if (s->unplugged) {
                    s->waiting = 0;
                    return Fail(EIO);
                }
                if (((mask & TIOCM_DSR) && s->dsr != dsr) ||
                    ((mask & TIOCM_CTS) && s->cts != cts)) {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    // Same clock and unit as the output log, so the delay from a wake to the
                    // program's reaction can be computed.
                    s->lastWake = now.tv_sec * 1000000000LL + now.tv_nsec;
                    s->waiting = 0;
                    return 0;
                }
                // A signal ends the wait, as the kernel's does.
                const timespec step{0, 100000};
                if (!WaitForModemLines(s, seen, step)) {
                    s->waiting = 0;
                    return Fail(EINTR);
                }
            }
        }
    }
    return real(fd, request, arg);
}

// Opening the terminal, refused while the test says so (root passes any
// file mode, so a denied device cannot be made with chmod).
extern "C" int open(const char* path, int flags, ...) {
    using Real = int(const char*, int, ...);
    static Real* real = nullptr;
    va_list ap;
    va_start(ap, flags);
    const int fd = OpenAs("open", real, path, flags, ap);
    va_end(ap);
    return fd;
}

// Programs built for large files call open64 instead, so both names need the refusal. Each keeps
// its own pointer to the real function.
extern "C" int open64(const char* path, int flags, ...) {
    using Real = int(const char*, int, ...);
    static Real* real = nullptr;
    va_list ap;
    va_start(ap, flags);
    const int fd = OpenAs("open64", real, path, flags, ap);
    va_end(ap);
    return fd;
}
