// The serial port's names and its refusal on Windows (the port itself is
// driven under wine by SerialUnderWine).

#include <gtest/gtest.h>

#include <string>

#include "inputs/serialport.h"

namespace temparix::test {
namespace {

TEST(SerialPortWin32Test, StoredNamesAndTheRefusalOfAPortThatIsNotThere) {
    // Each pair of backslashes in the source is one in the string, so COM1 becomes \\.\COM1. Lower
    // case is raised, a name that already has the prefix passes unchanged, and the prefix alone
    // gives nothing.
    const std::pair<std::string, std::string> names[] = {
        {"COM1", "\\\\.\\COM1"},
        {"com12", "\\\\.\\COM12"},
        {"\\\\.\\COM3", "\\\\.\\COM3"},
        {"COM0", ""},
        {"COMx", ""},
        {"COM1234567", ""},
        {"/dev/ttyS0", ""},
        {"ttyUSB0", ""},
        {"", ""},
        {"\\\\.\\", ""},
    };
    for (const auto& [stored, device] : names)
        EXPECT_EQ(SerialDevicePath(stored), device) << stored;

    SerialPort port;
    std::string message;
    EXPECT_FALSE(port.Open("COM199", message));
    EXPECT_EQ(message.rfind("Error COM-Port COM199: ", 0), 0u) << message;
    // The system's text varies with the language of Windows, so the test asks only that something
    // follows the prefix.
    EXPECT_GT(message.size(), std::string("Error COM-Port COM199: ").size()) << "the system's text";
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.Open("COM0", message));
    EXPECT_EQ(message.rfind("Error COM-Port COM0: ", 0), 0u) << message;
    int lines = 0;
    // After the refused opens there is no handle, and both line calls must answer false.
    EXPECT_FALSE(port.Lines(lines));
    EXPECT_FALSE(port.SetLines(kLineDtr, 0));
}

}  // namespace
}  // namespace temparix::test
