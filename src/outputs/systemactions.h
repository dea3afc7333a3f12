#pragma once

#include <functional>
#include <memory>
#include <string>

class QObject;

namespace temparix {

// The target actions that reach outside the stopwatch: opening the program
// or document the user chose, and asking the system to power off.
//
// The program path is one path, never a command line: it is not split,
// unquoted or expanded, and no shell sees it. A file is only ever executed
// when it carries execute permission; anything else that exists is handed
// to the desktop's program for it. Power-off is a request the system may
// refuse or ask about (a password, an inhibitor); the answer comes later and
// never holds up the clock.
class SystemActions {
  public:
    struct Hooks {
        std::function<void(const std::string&)> log;
        // The plain error box with caption "Error".
        std::function<void(const std::string&)> showError;
        // The program's information box.
        std::function<void(const std::string&)> showInfo;
        // Opens an existing file or folder in the desktop's program for it.
        std::function<bool(const std::string& absolutePath)> openInDesktop;
        // A text of the active language by its key ("T3").
        std::function<std::string(const char*)> inLanguage;
    };

    explicit SystemActions(Hooks hooks);
    ~SystemActions();

    void RunProgram(const std::string& path);
    void PowerOff();

    // How long the system may take to answer the power-off request, which
    // includes the user answering a password question.
    static constexpr int kPowerOffTimeoutMs = 5 * 60 * 1000;

  private:
    void ShutdownRefused(int code, const std::string& why);

    Hooks hooks_;
    std::unique_ptr<QObject> replies_;  // owns the watchers of pending answers
};

}  // namespace temparix
