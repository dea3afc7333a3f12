#pragma once

namespace temparix {

// What an automation server asks of the session.
class AutomationHost {
  public:
    virtual ~AutomationHost() = default;
    virtual void RestoreFromOutside() = 0;           // show, un-minimise, bring to the front
    virtual int PositionQuery(int which) const = 0;  // top for 1, left for 2, -1 otherwise
};

// What the session asks of the automation server it is reached through:
// the clients holding it, which the closing question names.
class AutomationClients {
  public:
    virtual ~AutomationClients() = default;
    virtual int clientCount() const = 0;
};

}  // namespace temparix
