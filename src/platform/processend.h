#pragma once

#include <cstdio>
#include <cstdlib>

namespace temparix {

// Ends the process once the program's own objects are gone (settings saved,
// journal closed, log written): its output flushed, and without the
// libraries' teardown at exit, which can abort inside the sound server's
// library (its main loop freed with an event still to scan) or meet a
// thread left to an office that hangs.
[[noreturn]] inline void EndProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace temparix
