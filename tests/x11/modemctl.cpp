// The test's side of the modem-line library: makes a pseudo-terminal and the
// state file the library serves it from, and flips, reads or pulls its lines.
//   modemctl hold STATE       creates STATE, prints the terminal's name, keeps it until killed
//   modemctl flip STATE dsr|cts   changes the line; prints the CLOCK_MONOTONIC time in ns
//   modemctl get STATE outputs|waiting|inputs|wake   (wake: when the program's last wait returned,
//   ns) modemctl unplug STATE     every modem-line call fails from now on (EIO)

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "fakes/modemlines.h"

namespace {

ModemLinesState* Map(const char* path, bool create) {
    const int fd = ::open(path, O_RDWR | (create ? O_CREAT | O_TRUNC : 0), 0600);
    if (fd < 0 || (create && ::ftruncate(fd, sizeof(ModemLinesState)) != 0)) return nullptr;
    void* p = ::mmap(nullptr, sizeof(ModemLinesState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    return p == MAP_FAILED ? nullptr : static_cast<ModemLinesState*>(p);
}

int64_t Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: modemctl hold|flip|get|unplug STATE [WHAT]\n");
        return 2;
    }
    const std::string verb = argv[1];
    ModemLinesState* s = Map(argv[2], verb == "hold");
    if (!s) {
        std::perror(argv[2]);
        return 1;
    }
    if (verb == "hold") {
        int master = -1, slave = -1;
        char name[256];
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return 1;
        ::close(slave);
        std::printf("%s\n", name);
        std::fflush(stdout);
        for (;;) pause();
    }
    const std::string what = argc > 3 ? argv[3] : "";
    if (verb == "flip" && (what == "dsr" || what == "cts")) {
        // The edge's moment, then the level, then the count the waiting
        // program watches: the program learns of it after that moment,
        // however soon the wake lets it run.
        const int64_t moment = Now();
        s->inputs ^= what == "dsr" ? TIOCM_DSR : TIOCM_CTS;
        (what == "dsr" ? s->dsr : s->cts)++;
        WakeModemLineWaits(s);
        std::printf("%lld\n", static_cast<long long>(moment));
        return 0;
    }
    if (verb == "get" && what == "outputs") return std::printf("%d\n", s->outputs.load()) < 0;
    if (verb == "get" && what == "waiting") return std::printf("%d\n", s->waiting.load()) < 0;
    if (verb == "get" && what == "inputs") return std::printf("%d\n", s->inputs.load()) < 0;
    if (verb == "get" && what == "wake")
        return std::printf("%lld\n", static_cast<long long>(s->lastWake.load())) < 0;
    if (verb == "unplug") {
        s->unplugged = 1;
        WakeModemLineWaits(s);
        return 0;
    }
    std::fprintf(stderr, "modemctl: unknown request\n");
    return 2;
}
