#pragma once

#include <functional>
#include <memory>
#include <string>

#include "inputs/automationhost.h"

namespace temparix {

class ClockEngine;
class Commands;
class EventLog;
class TimerService;
struct Settings;

// Windows: the automation object "Temparix.Control" as a local COM server.
// The class object is announced for local activation, one client each (the
// next client's request starts another instance); every object answers
// IControl through its slots and through IDispatch from the type library the
// program carries. All calls arrive on the thread that announced the server,
// through its message loop, one at a time, and go to the members' table
// every system's server shares (ControlMembers). A refused value fails with
// DISP_E_EXCEPTION and the reason in the thread's error information.
class ComAutomationServer final : public AutomationClients {
  public:
    static constexpr const wchar_t* kProgId = L"Temparix.Control";

    ComAutomationServer(Settings& settings, ClockEngine& engine, Commands& commands,
                        const TimerService& timers, EventLog& log);
    // Withdraws the class object; clients still holding objects are cut off.
    ~ComAutomationServer() override;
    ComAutomationServer(const ComAutomationServer&) = delete;
    ComAutomationServer& operator=(const ComAutomationServer&) = delete;

    // Loads the type information and registers the class object; false,
    // with the reason, when the system refuses.
    bool Announce(std::string* why);

    // The live objects and the locks clients hold.
    int clientCount() const override;
    // Called when the count drops to 0.
    std::function<void()> onLastClientGone;

    // The class, its ProgID and the type library in the user's classes,
    // for the program at `programPath` (its type library is a resource of it).
    // Where the system does not see the user's classes in its classes root,
    // they are written there instead. Nothing is reported.
    static void RegisterServer(const std::wstring& programPath);
    // Removes every entry RegisterServer may have written.
    static void UnregisterServer();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace temparix
