#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

namespace temparix {

// The key presses of every keyboard of the X display, as the server's raw
// key events (XInput 2.1) report them on a connection of their own. The
// program's own connection holds the hotkey grabs, and a grabbing client
// gets no raw events of its grab; another connection gets them all, whoever
// has the focus or a grab.
//
// It tells a held key's repeat from a new press: the server gives a press
// and its raw event one time stamp, and repeats have no raw event. It is not
// the hotkey backend and says nothing about which key is which.
class RawKeyPresses {
  public:
    RawKeyPresses();
    ~RawKeyPresses();
    RawKeyPresses(const RawKeyPresses&) = delete;
    RawKeyPresses& operator=(const RawKeyPresses&) = delete;

    // False where the display has no raw key events (no XInput 2.1).
    bool available() const { return c_ != nullptr; }
    // Whether the press of `keycode` the program's connection got at `time`
    // was the key going down. Asks the server first, so every raw event made
    // before that press is in.
    bool IsNewPress(uint8_t keycode, uint32_t time);

  private:
    void Read();

    xcb_connection_t* c_ = nullptr;
    uint8_t opcode_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<uint8_t, std::deque<uint32_t>> presses_;  // raw press times, per key
};

}  // namespace temparix
