// The serial port's device names, opening and line configuration, on files
// that are no ports and on a real pseudo-terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "fakes/tempdir.h"
#include "inputs/serialport.h"

namespace temparix::test {
namespace {

TEST(SerialDevicePathTest, StoredNamesToDevices) {
    // COM numbers count from one and ttyS numbers from zero, so "com12" gives /dev/ttyS11 whatever
    // its letter case, and COM0 gives nothing. A bare name gets /dev/ in front, which is why "COM"
    // without digits turns into /dev/COM, while a relative name with a slash in it gives an empty
    // path.
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/serial/by-id/usb-Gate_123-if00", "/dev/serial/by-id/usb-Gate_123-if00"},
        {"COM1", "/dev/ttyS0"},
        {"com12", "/dev/ttyS11"},
        {"Com3", "/dev/ttyS2"},
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"COM0", ""},
        {"COM", "/dev/COM"},
        {"COM1a", ""},
        {"COM99999999", ""},
        {"dev/ttyS0", ""},
        {"../etc/passwd", ""},
        {"..", ""},
        {"", ""},
    };
    for (const auto& [stored, path] : cases) EXPECT_EQ(SerialDevicePath(stored), path) << stored;
}

// What cannot be opened as a port says so with the name and the system's
// text, and leaves nothing open.
TEST(SerialPortTest, WhatIsNoPortIsRefusedWithTheSystemsText) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    mkdir((dir / "folder").c_str(), 0755);
    mkfifo((dir / "fifo").c_str(), 0644);
    // The last two names have no device path at all, yet they must fail with the text of ENOENT
    // just like a missing file. Nobody holds the other end of the fifo, so an Open that waited for
    // one would hang here.
    const std::pair<std::string, std::string> cases[] = {
        {dir / "missing", std::strerror(ENOENT)}, {"/dev/null", std::strerror(ENOTTY)},
        {dir / "file", std::strerror(ENOTTY)},    {dir / "folder", std::strerror(EISDIR)},
        {dir / "fifo", std::strerror(ENOTTY)},    {"COM0", std::strerror(ENOENT)},
        {"dev/ttyS0", std::strerror(ENOENT)},
    };
    for (const auto& [stored, text] : cases) {
        // A fresh port for each case, so that isOpen() speaks for this name alone.
        SerialPort port;
        std::string message;
        EXPECT_FALSE(port.Open(stored, message)) << stored;
        EXPECT_EQ(message, "Error COM-Port " + stored + ": " + text);
        EXPECT_FALSE(port.isOpen());
    }
    SerialPort port;
    std::string message;
    EXPECT_FALSE(port.Open("COM40", message));
    // COM40 maps to another name, so the message shows both. Only the start is compared, as the
    // reason depends on the machine.
    EXPECT_EQ(message.rfind("Error COM-Port COM40 (/dev/ttyS39): ", 0), 0u) << message;
    // A 10 kB name is shortened in its middle for the box.
    const std::string huge = "/" + std::string(10000, 'x');
    EXPECT_FALSE(port.Open(huge, message));
    // Of the 10001 characters the first 32 (the slash and 31 x) and the last 32 stay, with one
    // ellipsis between them.
    EXPECT_EQ(message, "Error COM-Port /" + std::string(31, 'x') + "\u2026" + std::string(32, 'x') +
                           ": " + std::strerror(ENAMETOOLONG));
}

TEST(SerialPortTest, PseudoTerminalOpensExclusivelyWithTheLineSettingsFromZero) {
    int master = -1, slave = -1;
    char name[256];
    // The test's own slave descriptor is closed next, so the port is the only opener. The master
    // stays open to the end, because closing it would hang up the terminal.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    SerialPort port;
    std::string message;
    ASSERT_TRUE(port.Open(name, message)) << message;
    SerialPort second;
    EXPECT_FALSE(second.Open(name, message));
    EXPECT_EQ(message, std::string("Error COM-Port ") + name + ": " + std::strerror(EBUSY));

    // A pseudo-terminal has no modem lines: the settings take, the lines are refused.
    EXPECT_FALSE(port.Configure(TIOCM_DTR | TIOCM_RTS, message));
    // The false result is about the modem lines alone; the termios read back below shows that the
    // line settings were applied all the same.
    EXPECT_EQ(message, std::string("comPort configuration: ") + std::strerror(ENOTTY));
    EXPECT_TRUE(port.isOpen()) << "the port stays open";
    termios t{};
    ASSERT_EQ(tcgetattr(static_cast<int>(port.handle()), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B19200);
    EXPECT_EQ(cfgetispeed(&t), B19200);
    // The mask also holds bits that must be clear: equality means eight data bits, no parity, one
    // stop bit and no hardware flow control.
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL | CREAD | HUPCL),
              static_cast<tcflag_t>(CS8 | CLOCAL | CREAD | HUPCL));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw";
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u) << "no software flow control";

    // The exclusive hold must end here, or the second port would get EBUSY again.
    port.Close();
    EXPECT_TRUE(second.Open(name, message)) << "free again once closed: " << message;
    ::close(master);
}

}  // namespace
}  // namespace temparix::test
