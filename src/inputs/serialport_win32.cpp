// The serial port on Windows: the device opened exclusive and overlapped
// (the watcher waits on it), a line configuration built from zero, the
// modem status and the output lines through the communications functions.

#include <windows.h>

#include <cerrno>
#include <filesystem>

#include "inputs/serialport.h"
#include "inputs/serialsystem_win32.h"
#include "platform/files.h"
#include "platform/systemtext.h"

namespace temparix {

// A code the system has no text for still yields a message: 5 without a text becomes "Error 5".
std::string SerialSystemText(unsigned long error) {
    const std::string text = SystemText(error);
    return text.empty() ? "Error " + std::to_string(error) : text;
}

namespace {

HANDLE Native(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

// A device path needs something after its four-character prefix, else the result is empty. "com12"
// becomes \\.\COM12; the prefix is needed because CreateFileW does not find ports above COM9 by
// their bare name. The 0 and -1 of ComPortNumber both end as an empty path, which Open refuses.
std::string SerialDevicePath(const std::string& stored) {
    if (stored.rfind("\\\\.\\", 0) == 0) return stored.size() > 4 ? stored : std::string();
    const int n = ComPortNumber(stored);
    return n >= 1 ? "\\\\.\\COM" + std::to_string(n) : std::string();
}

SerialPort::~SerialPort() {
    Close();
}

// Under the lock no Lines or SetLines call can be using the handle as it closes. Resetting it to
// kClosed makes a repeated Close harmless.
void SerialPort::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle_ != kClosed) CloseHandle(Native(handle_));
    handle_ = kClosed;
}

bool SerialPort::Lines(int& lines) {
    std::lock_guard<std::mutex> lock(mutex_);
    DWORD status = 0;
    if (handle_ == kClosed || !GetCommModemStatus(Native(handle_), &status)) {
        // The Windows calls leave errno alone, so it is set here for callers that print
        // strerror(errno).
        errno = handle_ == kClosed ? EBADF : EIO;
        return false;
    }
    lines = ((status & MS_CTS_ON) ? kLineCts : 0) | ((status & MS_DSR_ON) ? kLineDsr : 0);
    return true;
}

bool SerialPort::SetLines(int on, int off) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle_ == kClosed) {
        errno = EBADF;
        return false;
    }
    const HANDLE port = Native(handle_);
    // Each term passes when its line is not asked for. The chain ends at the first refusal, and
    // lines switched before it stay switched. A line in both masks ends off, as the clears come
    // last.
    const bool done = (!(on & kLineDtr) || EscapeCommFunction(port, SETDTR)) &&
                      (!(on & kLineRts) || EscapeCommFunction(port, SETRTS)) &&
                      (!(off & kLineDtr) || EscapeCommFunction(port, CLRDTR)) &&
                      (!(off & kLineRts) || EscapeCommFunction(port, CLRRTS));
    if (!done) errno = EIO;
    return done;
}

bool SerialPort::Open(const std::string& stored, std::string& message) {
    Close();
    // Nothing in this backend fills it again, so SerialInput adds no group hint here.
    deniedGroup_.clear();
    path_ = SerialDevicePath(stored);
    // The error code comes in as an argument, read before Close can overwrite the thread's last
    // error.
    auto fail = [&](DWORD error) {
        message = "Error COM-Port " + stored + ": " + SerialSystemText(error);
        Close();
        return false;
    };
    if (path_.empty()) return fail(ERROR_FILE_NOT_FOUND);
    // Exclusive (no sharing), existing only, overlapped for the watcher's wait.
    const HANDLE port = CreateFileW(PathOf(path_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) return fail(GetLastError());
    handle_ = reinterpret_cast<intptr_t>(port);
    message.clear();
    return true;
}

bool SerialPort::Configure(int linesOn, std::string& message) {
    // Built from zero, not read from the port: 19200 8N1, no flow control,
    // no thresholds or special characters.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = CBR_19200;
    dcb.fBinary = TRUE;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    // The output lines take their level with the configuration itself: linesOn = kLineRts turns
    // RTS on and DTR off in the one SetCommState call.
    dcb.fDtrControl = (linesOn & kLineDtr) ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = (linesOn & kLineRts) ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    if (!SetCommState(Native(handle_), &dcb)) {
        message = "comPort configuration: " + SerialSystemText(GetLastError());
        return false;
    }
    message.clear();
    return true;
}

}  // namespace temparix
