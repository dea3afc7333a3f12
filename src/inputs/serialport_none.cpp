// The serial port on a system whose backend is not built yet (Windows, until
// its overlapped port follows): every open fails and says so in the
// program's form, so the rest of the program runs on.

#include <cerrno>

#include "inputs/serialport.h"

namespace temparix {

std::string SerialDevicePath(const std::string& stored) {
    return stored;
}

SerialPort::~SerialPort() = default;

bool SerialPort::Open(const std::string& stored, std::string& message) {
    message = "Error COM-Port " + stored + ": the serial port is not in this build yet";
    return false;
}

bool SerialPort::Configure(int, std::string& message) {
    message = "comPort configuration: the serial port is not in this build yet";
    return false;
}

void SerialPort::Close() {}

bool SerialPort::Lines(int&) {
    errno = ENODEV;
    return false;
}

bool SerialPort::SetLines(int, int) {
    errno = ENODEV;
    return false;
}

}  // namespace temparix
