#pragma once

#include <memory>
#include <string>

namespace temparix {

// Starting the program with the desktop session. The settings dialog's box
// reads and writes it; where the entry lives is the platform's business.
class Autostart {
  public:
    virtual ~Autostart() = default;
    // True when the session starts the program.
    virtual bool IsOn() const = 0;
    // Turns it on (the program at `programPath`, started hidden) or off; false
    // when the entry could not be written.
    virtual bool Set(bool on, const std::string& programPath) = 0;

    // The session's own autostart place.
    static std::unique_ptr<Autostart> ForSession();
};

}  // namespace temparix
