#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "inputs/serialport.h"

namespace temparix {

static_assert(kLineDtr == TIOCM_DTR && kLineRts == TIOCM_RTS && kLineCts == TIOCM_CTS &&
              kLineDsr == TIOCM_DSR);

std::string SerialDevicePath(const std::string& stored) {
    if (stored.empty()) return {};
    if (stored[0] == '/') return stored;
    if (const int n = ComPortNumber(stored); n >= 0)
        return n >= 1 ? "/dev/ttyS" + std::to_string(n - 1) : std::string();
    // A bare device name; anything with a path in it is no name of /dev.
    if (stored.find('/') != std::string::npos || stored == "." || stored == "..") return {};
    return "/dev/" + stored;
}

SerialPort::~SerialPort() {
    Close();
}

void SerialPort::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle_ >= 0) ::close(handle_);  // the lock and the exclusive mode end with the descriptor
    handle_ = -1;
}

bool SerialPort::Lines(int& lines) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle_ < 0) {
        errno = EBADF;
        return false;
    }
    return ::ioctl(handle_, TIOCMGET, &lines) == 0;
}

bool SerialPort::SetLines(int on, int off) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle_ < 0) {
        errno = EBADF;
        return false;
    }
    return (on == 0 || ::ioctl(handle_, TIOCMBIS, &on) == 0) &&
           (off == 0 || ::ioctl(handle_, TIOCMBIC, &off) == 0);
}

bool SerialPort::Open(const std::string& stored, std::string& message) {
    Close();
    deniedGroup_.clear();
    path_ = SerialDevicePath(stored);
    // A name too long for a box (a store edited by hand) is shortened in its
    // middle, at whole characters, so the box stays readable.
    auto elide = [](const std::string& name) {
        constexpr size_t kKeep = 32;
        if (name.size() <= 2 * kKeep + 3) return name;
        size_t head = kKeep, tail = name.size() - kKeep;
        while (head > 0 && (static_cast<unsigned char>(name[head]) & 0xC0) == 0x80) --head;
        while (tail < name.size() && (static_cast<unsigned char>(name[tail]) & 0xC0) == 0x80)
            ++tail;
        return name.substr(0, head) + "\u2026" + name.substr(tail);
    };
    const std::string shown = path_.empty() || path_ == stored
                                  ? elide(stored)
                                  : elide(stored) + " (" + elide(path_) + ")";
    auto fail = [&](int error) {
        message = "Error COM-Port " + shown + ": " + std::strerror(error);
        if (error == EACCES) {
            struct stat st {};
            const group* g = ::stat(path_.c_str(), &st) == 0 ? ::getgrgid(st.st_gid) : nullptr;
            deniedGroup_ = g ? g->gr_name : "dialout";
        }
        Close();
        return false;
    };
    if (path_.empty()) return fail(ENOENT);
    // Not blocking: a port without carrier would wait for one in open().
    handle_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle_ < 0) return fail(errno);
    if (!::isatty(handle_)) return fail(ENOTTY);
    // Exclusive twice over: the kernel's for other openers, a lock for other
    // programs that lock (root passes the first).
    if (::ioctl(handle_, TIOCEXCL) != 0) return fail(errno);
    if (::flock(handle_, LOCK_EX | LOCK_NB) != 0) return fail(errno == EWOULDBLOCK ? EBUSY : errno);
    message.clear();
    return true;
}

bool SerialPort::Configure(int linesOn, std::string& message) {
    termios t{};
    t.c_cflag = CS8 | CLOCAL | CREAD | HUPCL;  // no parity, one stop bit, no flow control
    cfsetispeed(&t, B19200);
    cfsetospeed(&t, B19200);
    const int outputs = TIOCM_DTR | TIOCM_RTS;
    if (::tcsetattr(handle_, TCSANOW, &t) != 0 ||
        !SetLines(linesOn & outputs, outputs & ~linesOn)) {
        message = std::string("comPort configuration: ") + std::strerror(errno);
        return false;
    }
    message.clear();
    return true;
}

}  // namespace temparix
