// The command-line reader. The input is the arguments, separated by NUL bytes.
// Properties: a switch is on exactly when an argument names it; a profile is
// a positive number of at most ten digits; "-log", "-register" and "-restore"
// pick none.

#include <cstdint>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "fuzzcheck.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool Named(const std::vector<std::string>& arguments, const std::string& name) {
    for (const std::string& a : arguments)
        if (Lower(a) == "/" + name || Lower(a) == "-" + name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) arguments.push_back(current);

    const temparix::CommandLine line = temparix::ParseCommandLine(arguments);
    FUZZ_CHECK(line.regServer == Named(arguments, "regserver"), "REGSERVER");
    FUZZ_CHECK(line.unregServer == Named(arguments, "unregserver"), "UNREGSERVER");
    FUZZ_CHECK(line.automation == Named(arguments, "automation"), "AUTOMATION");
    FUZZ_CHECK(line.embedding == Named(arguments, "embedding"), "EMBEDDING");
    bool log = false, reg = false, restore = false;
    for (const std::string& a : arguments)
        log |= a == "-log", reg |= a == "-register", restore |= a == "-restore";
    FUZZ_CHECK(line.logging == log && line.registerOnly == reg && line.restore == restore,
               "-log / -register / -restore");

    const std::string& p = line.profileSuffix;
    FUZZ_CHECK(p.empty() || (p.size() <= 10 && p[0] >= '1' && p[0] <= '9' &&
                             p.find_first_not_of("0123456789") == std::string::npos),
               "profile " + p);
    // Those never choose a profile, wherever they stand.
    arguments.push_back("-log");
    arguments.push_back("-register");
    arguments.push_back("-restore");
    FUZZ_CHECK(temparix::ParseCommandLine(arguments).profileSuffix == p,
               "profile moved by a switch");
    return 0;
}
