// Hotkeys on a real X server (run under xvfb-run): the time from an XTest
// press of a grabbed combination to the pressed function being called on the
// main thread, and what one injected key event costs.
//   xvfb-run -a build/bench/hotkey_bench

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "inputs/hotkeys.h"

namespace {

// Has its own connection to the X server, so the presses come from outside Qt's connection, as a
// real keyboard's would. The keycodes are looked up in the server's map because they depend on the
// layout.
struct Keyboard {
    Keyboard() : c(xcb_connect(nullptr, nullptr)) {
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_setup_t* setup = xcb_get_setup(c);
        auto* map = xcb_get_keyboard_mapping_reply(
            c,
            xcb_get_keyboard_mapping(c, setup->min_keycode,
                                     setup->max_keycode - setup->min_keycode + 1),
            nullptr);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        const int n = xcb_get_keyboard_mapping_keysyms_length(map);
        for (int i = 0; i < n; ++i) {
            // The map is one flat array with keysyms_per_keycode entries for each keycode. With
            // min_keycode 8 and 7 entries per keycode, entry 15 belongs to keycode 8 + 15 / 7 =
            // 10.
            const auto code =
                static_cast<xcb_keycode_t>(setup->min_keycode + i / map->keysyms_per_keycode);
            // The first keycode that carries the keysym is kept. 0 can mean "not found yet"
            // because X keycodes start at 8.
            if (syms[i] == 0xffe3 && !control) control = code;
            if (syms[i] == 0xffc6 && !f9) f9 = code;
        }
        // syms points into this reply, so it is freed only after the loop.
        std::free(map);
    }
    ~Keyboard() { xcb_disconnect(c); }
    // Only queues the request in the connection's buffer; a flush or a wait for a reply sends it.
    void Key(xcb_keycode_t code, bool down) {
        xcb_test_fake_input(c, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root,
                            0, 0, 0);
    }
    xcb_connection_t* c;
    xcb_window_t root = 0;
    xcb_keycode_t control = 0, f9 = 0;
};

void BM_PressToFunction(benchmark::State& state) {
    auto backend = temparix::HotkeyBackend::ForDisplay();
    int error = 0;
    const uint32_t id = backend->Identifier("WatchStartStop", error);
    // This has to be the combination pressed below, Control with F9, since the wait for fired has
    // no time limit.
    backend->Register(id, 120, 2);
    bool fired = false;
    backend->onPressed = [&](uint32_t) { fired = true; };
    Keyboard keys;
    std::vector<double> micros;
    for (auto _ : state) {
        fired = false;
        QElapsedTimer t;
        t.start();
        keys.Key(keys.control, true);
        keys.Key(keys.f9, true);
        // Without the flush both presses would stay in the buffer and the wait below would not
        // end.
        xcb_flush(keys.c);
        while (!fired) QCoreApplication::processEvents(QEventLoop::AllEvents);
        micros.push_back(t.nsecsElapsed() / 1000.0);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        keys.Key(keys.f9, false);
        keys.Key(keys.control, false);
        // The server handles a connection's requests in order, so this reply shows that both
        // releases are done before the next press.
        std::free(xcb_get_input_focus_reply(keys.c, xcb_get_input_focus(keys.c), nullptr));
        QCoreApplication::processEvents();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    // With 300 samples this is index 297; the min keeps the index inside the vector.
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_PressToFunction)->UseManualTime()->Iterations(300);

void BM_InjectOneKeyEvent(benchmark::State& state) {
    auto backend = temparix::HotkeyBackend::ForDisplay();
    bool up = false;
    for (auto _ : state) {
        // Press and release alternate, so each iteration injects exactly one event.
        benchmark::DoNotOptimize(backend->SendKeyEvents({{118, up}}));  // F7
        up = !up;
    }
    // After an odd number of iterations the key is still down.
    if (up) backend->SendKeyEvents({{118, true}});
}
BENCHMARK(BM_InjectOneKeyEvent)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
