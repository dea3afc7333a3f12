#pragma once

#include <cstdint>
#include <string>

#include "inputs/temparix_adapter.h"

namespace temparix {

// What loading an adapter came to.
struct AdapterLoad {
    enum Kind {
        None,          // no name: no adapter
        Started,       // loaded, and Start returned zero or more
        StartFailed,   // loaded, Start returned `result` < 0 (still counts as started)
        LoadFailed,    // the library did not load: `detail` is the loader's text
        NoStart,       // the library has no "Start" of its own
        CrashedBefore  // it crashed while starting: skipped until the user chooses it again
    };
    Kind kind = None;
    std::string detail;
    int32_t result = 0;
};

// The file an adapter's stored name stands for: a path as it stands (a
// relative one from the program's folder), a bare name from the program's
// folder when it is there, else the bare name for the system's library
// search, which never looks in the working folder.
std::string AdapterPath(const std::string& name, const std::string& programDir);

// The library's own `name`, not one of a library it depends on; null when
// it has none.
void* OwnSymbol(void* handle, const char* name);

// One adapter library at a time: loaded, started with a profile and the
// callback, stopped and unloaded. Used on one thread.
class AdapterLibrary {
  public:
    // `marker`: a file that names the library while its Start runs, so a
    // start that crashed the program is skipped at the next load; empty for none.
    // `stopLimitMs`: how long a stop request may take before the program goes
    // on without the adapter.
    AdapterLibrary(std::string programDir, std::string marker, int stopLimitMs = 2000);
    // Leaves a loaded library loaded; its threads may still run.
    ~AdapterLibrary() = default;
    AdapterLibrary(const AdapterLibrary&) = delete;
    AdapterLibrary& operator=(const AdapterLibrary&) = delete;

    // Stops and unloads the current adapter, then loads `name` and starts it
    // with `profile` (the text is kept until the stop request).
    // `chosen`: the user chose the adapter again, so one that crashed while
    // starting is tried once more.
    AdapterLoad Load(const std::string& name, const std::string& profile,
                     TemparixAdapterCallback callback, bool chosen = false);
    // Start(NULL, 0, NULL), once per start; the library stays loaded. False
    // when it did not return within the limit: it is left running, and its
    // library is never unloaded.
    bool StopRequest();
    // The stop request, then the library unloaded.
    void Unload();

    bool loaded() const { return handle_ != nullptr; }
    bool started() const { return start_ != nullptr; }

  private:
    std::string programDir_;
    std::string marker_;
    int stopLimitMs_;
    bool hung_ = false;  // a stop request still running: the library stays
    void* handle_ = nullptr;
    TemparixAdapterStart start_ = nullptr;
    std::string profile_;
};

}  // namespace temparix
