// The kernel's tty class: an entry with a device behind it is a port; the
// built-in 8250 entries exist whether or not a UART answers, so those count
// only when their type is not 0. The stable by-id names follow.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "inputs/portlist.h"

namespace temparix {

std::vector<std::string> ListComPorts(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> ports;
    std::error_code ec;
    const fs::path sys = fs::path(root) / "sys/class/tty";
    for (fs::directory_iterator it(sys, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code e;
        if (!fs::exists(it->path() / "device", e)) continue;
        if (name.rfind("ttyS", 0) == 0) {
            std::ifstream type(it->path() / "type");
            int value = 0;
            if (!(type >> value) || value == 0) continue;
        }
        ports.push_back("/dev/" + name);
    }
    std::sort(ports.begin(), ports.end());
    std::vector<std::string> named;
    for (fs::directory_iterator it(fs::path(root) / "dev/serial/by-id", ec), end; !ec && it != end;
         it.increment(ec))
        named.push_back("/dev/serial/by-id/" + it->path().filename().string());
    std::sort(named.begin(), named.end());
    ports.insert(ports.end(), named.begin(), named.end());
    return ports;
}

}  // namespace temparix
