/*
 * Keeps, per key code, the server times of raw key presses and answers whether a given press is
 * among them. The constructor keeps its connection only if raw events could be selected on the
 * root window. Read() then empties the event queue whenever the socket notifier fires, and
 * IsNewPress() calls it too. Both change presses_ without a lock, so they belong on one thread.
 */
#include "inputs/rawkeys_x11.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <QSocketNotifier>

#include <cstdlib>

namespace temparix {
namespace {

// Server times are milliseconds that wrap after 49 days.
bool Before(uint32_t a, uint32_t b) {
    // The signed difference survives the wrap: a = 4294967290, b = 5 gives -11, so a is earlier.
    return static_cast<int32_t>(a - b) < 0;
}

// Presses nobody asked about (keys that are no hotkey) are kept this long.
constexpr uint32_t kKeepMs = 10000;

}  // namespace

RawKeyPresses::RawKeyPresses() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(c, &xcb_input_id);
    bool raw = false;
    if (xi && xi->present) {
        auto* version =
            xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
        raw = version && (version->major_version > 2 ||
                          (version->major_version == 2 && version->minor_version >= 1));
        std::free(version);
    }
    if (raw) {
        // The request expects the mask word directly behind its header; the 1 counts 32-bit mask
        // words.
        struct {
            xcb_input_event_mask_t head;
            uint32_t mask;
        } select{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_generic_error_t* e =
            xcb_request_check(c, xcb_input_xi_select_events_checked(c, root, 1, &select.head));
        raw = e == nullptr;
        std::free(e);
    }
    if (!raw) {
        xcb_disconnect(c);
        return;
    }
    c_ = c;
    opcode_ = xi->major_opcode;
    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
}

RawKeyPresses::~RawKeyPresses() {
    // The notifier watches the connection's descriptor, so it goes before the disconnect closes
    // that.
    notifier_.reset();
    if (c_) xcb_disconnect(c_);
}

void RawKeyPresses::Read() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(event);
        if ((event->response_type & ~0x80) == XCB_GE_GENERIC && ge->extension == opcode_ &&
            ge->event_type == XCB_INPUT_RAW_KEY_PRESS) {
            const auto* raw = reinterpret_cast<xcb_input_raw_key_press_event_t*>(event);
            if (!(raw->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) && raw->detail < 256) {
                std::deque<uint32_t>& times = presses_[static_cast<uint8_t>(raw->detail)];
                times.push_back(raw->time);
                // At time 25000 a press of 14999 goes and one of 15000 stays.
                while (times.size() > 64 || Before(times.front() + kKeepMs, raw->time))
                    times.pop_front();
            }
        }
        std::free(event);
    }
}

// Needs available(): c_ is used unchecked.
bool RawKeyPresses::IsNewPress(uint8_t keycode, uint32_t time) {
    // A round trip: the reply comes after every event the server made before it.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    // Waiting for the reply may already have moved events from the socket into xcb's queue, where
    // the notifier would not see them.
    Read();
    std::deque<uint32_t>& times = presses_[keycode];
    while (!times.empty() && Before(times.front(), time)) times.pop_front();
    // With 1000 and 2000 stored, asking for 1500 drops 1000, keeps 2000 and returns false.
    if (times.empty() || times.front() != time) return false;
    times.pop_front();
    return true;
}

}  // namespace temparix
