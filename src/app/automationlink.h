#pragma once

#include <memory>

namespace temparix {

class ClockSession;
struct CommandLine;

// The system's automation server for the program's run: on the session bus
// on Linux. Made after the window, before it shows; it lets go of the
// session when it ends.
class AutomationLink {
  public:
    AutomationLink(ClockSession& session, const CommandLine& line);
    ~AutomationLink();
    AutomationLink(const AutomationLink&) = delete;
    AutomationLink& operator=(const AutomationLink&) = delete;

    // Started for a client while another instance answers it: this one
    // shows nothing and ends without writing its settings.
    bool endNow() const { return endNow_; }
    // After the window is shown: every ordinary start registers again, so a
    // moved program stays reachable.
    void RegisterAgain();

    // The registration switches, which need no window and no display.
    static int Register(int argc, char** argv, const CommandLine& line);

  private:
    struct Server;
    std::unique_ptr<Server> server_;
    ClockSession& session_;
    bool endNow_ = false;
    bool registerAgain_ = false;
};

}  // namespace temparix
