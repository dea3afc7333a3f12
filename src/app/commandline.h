#pragma once

#include <string>
#include <vector>

namespace temparix {

// What the stopwatch takes from its command line.
struct CommandLine {
    bool registerOnly = false;  // "-register": register and end without a window
    bool logging = false;       // "-log": event log on from the first line
    bool restore = false;       // "-restore": a session the journal kept comes back unasked
    std::string profileSuffix;  // the profile number as text; empty for the standard profile

    // Automation switches, with "/" or "-" and in any case.
    bool regServer = false;    // REGSERVER: register the automation server and end
    bool unregServer = false;  // UNREGSERVER: remove the registration and end
    bool automation = false;   // AUTOMATION: started for a client; no re-registration
    bool embedding = false;    // EMBEDDING: no re-registration
};

// Every argument is looked at in order and compared exactly. Any argument
// other than "-register", "-log" and "-restore" is read as a number from its second
// character on (at most ten characters, leading digits, like atol), so "-3"
// and "/3" both pick profile 3; a later number replaces an earlier one, and a
// number that is not above 0 picks nothing.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace temparix
