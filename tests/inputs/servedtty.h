#pragma once

// A pseudo-terminal whose modem lines the preloaded test library
// (fakes/modemlines) serves, for the serial tests.

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fakes/modemlines.h"
#include "fakes/tempdir.h"

namespace temparix::test {

// The library maps its state file once per process: one file for all tests,
// made before the first of them and cleared for each.
inline ModemLinesState* SharedLines() {
    static ModemLinesState* state = [] {
        static TempDir dir;
        WriteFile(dir / "state", std::string(sizeof(ModemLinesState), '\0'));
        const int fd = ::open((dir / "state").c_str(), O_RDWR);
        auto* s = static_cast<ModemLinesState*>(
            mmap(nullptr, sizeof(ModemLinesState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        ::close(fd);
        setenv("MODEMLINES_STATE", (dir / "state").c_str(), 1);
        return s;
    }();
    state->inputs = 0;
    state->outputs = 0;
    state->dsr = 0;
    state->cts = 0;
    state->unplugged = 0;
    state->waiting = 0;
    state->denied = 0;
    state->changes = 0;
    return state;
}

// A fresh pseudo-terminal whose lines the library serves; its master end.
inline std::string NewServedTty(int& master) {
    char name[256];
    int slave = -1;
    openpty(&master, &slave, name, nullptr, nullptr);
    ::close(slave);
    setenv("MODEMLINES_TTY", name, 1);
    return name;
}

inline void Flip(ModemLinesState* state, int line) {
    state->inputs ^= line;
    (line == TIOCM_DSR ? state->dsr : state->cts)++;
}

}  // namespace temparix::test
