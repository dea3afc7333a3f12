#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace temparix {

// The output lines as Configure, Lines and SetLines take them (the values of
// TIOCM_DTR and TIOCM_RTS).
constexpr int kLineDtr = 0x002;
constexpr int kLineRts = 0x004;

// The modem lines as Lines reports them (the values of TIOCM_CTS and TIOCM_DSR).
constexpr int kLineCts = 0x020;
constexpr int kLineDsr = 0x100;

// The device a stored port name stands for. On Linux: a path starting with
// "/" as it stands, "COMn" (any case, n >= 1) the n-th built-in port
// /dev/ttyS<n-1>, a bare name ("ttyUSB0") the device of that name in /dev.
// On Windows: "COMn" the device \\.\COMn, a device path (\\.\…) as it
// stands. Empty for a name that is none of these ("COM0", a relative path,
// an empty text).
std::string SerialDevicePath(const std::string& stored);
// The n of a stored "COMn" (any case, up to six digits, n >= 1); 0 for a
// name of that form that names no port ("COM0", "COMx"); -1 for any other name.
int ComPortNumber(const std::string& stored);

// One serial port opened for its modem lines: exclusive, raw, 19200 8N1,
// no flow control. What fails is said in the texts the program shows.
// Opening and configuring happen on one thread; the lines may be read and
// set, and the port closed, from any (the watcher closes the port it ends
// on while the window may be setting an output line).
class SerialPort {
  public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port `stored` names; false and the message to show when it
    // cannot ("Error COM-Port %s: %s"). A device the user's groups may not
    // use leaves its group in deniedGroup(), for a hint in the user's language.
    bool Open(const std::string& stored, std::string& message);
    const std::string& deniedGroup() const { return deniedGroup_; }
    // The line configuration built from zero, with the output lines in
    // `linesOn` (TIOCM_DTR, TIOCM_RTS) on and the others off. False and
    // "comPort configuration: %s" when refused; the port stays open.
    bool Configure(int linesOn, std::string& message);
    void Close();
    // The modem lines (TIOCM_* bits); false with errno set when they cannot be read.
    bool Lines(int& lines);
    // Turns the output lines in `on` on and those in `off` off; false with errno set.
    bool SetLines(int on, int off);

    bool isOpen() const { return handle_ != kClosed; }
    // For waiting on the lines, valid until Close: the descriptor on Linux,
    // the HANDLE on Windows.
    intptr_t handle() const { return handle_; }
    const std::string& path() const { return path_; }

  private:
    static constexpr intptr_t kClosed = -1;  // no descriptor, INVALID_HANDLE_VALUE
    std::mutex mutex_;                       // Close against Lines and SetLines
    std::atomic<intptr_t> handle_{kClosed};
    std::string path_;
    std::string deniedGroup_;
};

}  // namespace temparix
