/*
 * Turns a stored name into a port number, prefix in either letter case: "com12" gives 12, "COM"
 * alone or another prefix -1, "COM1x" 0.
 */
#include <cctype>

#include "inputs/serialport.h"

namespace temparix {

int ComPortNumber(const std::string& stored) {
    if (stored.size() <= 3 || std::toupper(static_cast<unsigned char>(stored[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(stored[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(stored[2])) != 'M')
        return -1;
    const std::string digits = stored.substr(3);
    // Six digits at most keep std::stoi within int.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

}  // namespace temparix
