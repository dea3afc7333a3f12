#pragma once

#include <string>

namespace temparix {

// The device a stored port name stands for: a path starting with "/" as it
// stands, "COMn" (any case, n >= 1) the n-th built-in port /dev/ttyS<n-1>, a
// bare name ("ttyUSB0") the device of that name in /dev. Empty for a name
// that is none of these ("COM0", a relative path, an empty text).
std::string SerialDevicePath(const std::string& stored);

// One serial port opened for its modem lines: exclusive, raw, 19200 8N1,
// no flow control. What fails is said in the texts the program shows.
class SerialPort {
  public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port `stored` names; false and the message to show when it
    // cannot ("Error COM-Port %s: %s", with a second line for a device the
    // user's groups may not use).
    bool Open(const std::string& stored, std::string& message);
    // The line configuration built from zero; DTR and RTS on, or off when
    // the program drives them itself. False and "comPort configuration: %s"
    // when refused; the port stays open.
    bool Configure(bool linesOff, std::string& message);
    void Close();
    // Hands the open descriptor over (to the watcher, which closes it).
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

  private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace temparix
