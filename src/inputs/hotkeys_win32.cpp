// System-wide hotkeys on Windows: the functions' global atoms as their
// identifiers, RegisterHotKey / UnregisterHotKey on a message-only window of
// the backend's own, whose WM_HOTKEY arrives through the thread's message
// loop (Qt's, in the program); the key code sent with SendInput in one burst.

#include <windows.h>

#include "inputs/hotkeybackends.h"

namespace temparix {
namespace {

constexpr wchar_t kWindowClass[] = L"TemparixHotkeys";

class Win32Hotkeys final : public HotkeyBackend {
  public:
    Win32Hotkeys() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Win32Hotkeys::Procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kWindowClass;
        RegisterClassW(&wc);  // a second backend finds the class there
        window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  wc.hInstance, nullptr);
        if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Win32Hotkeys() override {
        if (!window_) return;
        for (uint32_t id : registered_) UnregisterHotKey(window_, static_cast<int>(id));
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }

    HotkeyReason unavailable() const override { return {}; }
    std::string cannotInject() const override { return {}; }

    uint32_t Identifier(const char* name, int& error) override {
        std::wstring wide;
        for (const char* c = name; *c; ++c) wide += static_cast<wchar_t>(*c);  // ASCII names
        const ATOM atom = GlobalAddAtomW(wide.c_str());
        error = atom ? 0 : static_cast<int>(GetLastError());
        return atom;
    }

    int Register(uint32_t id, int32_t key, int32_t modifiers) override {
        if (!window_) return static_cast<int>(ERROR_INVALID_WINDOW_HANDLE);
        Unregister(id);
        // The stored modifiers are MOD_ALT, MOD_CONTROL and MOD_SHIFT already;
        // a held key's repeats are not presses.
        const UINT mods = static_cast<UINT>(modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT));
        if (!RegisterHotKey(window_, static_cast<int>(id), mods | MOD_NOREPEAT,
                            static_cast<UINT>(key))) {
            const DWORD error = GetLastError();
            return error == ERROR_HOTKEY_ALREADY_REGISTERED ? 10 : static_cast<int>(error);
        }
        registered_.push_back(id);
        return 0;
    }

    void Unregister(uint32_t id) override {
        for (auto it = registered_.begin(); it != registered_.end(); ++it) {
            if (*it != id) continue;
            UnregisterHotKey(window_, static_cast<int>(id));
            registered_.erase(it);
            return;
        }
    }

    std::vector<int> SendKeyEvents(const std::vector<KeyEvent>& events) override {
        // One call: the system puts the records into the input stream
        // together, so nothing the user types lands between them.
        std::vector<INPUT> inputs(events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wVk = static_cast<WORD>(events[i].key);
            inputs[i].ki.dwFlags = events[i].up ? KEYEVENTF_KEYUP : 0;
        }
        const UINT sent = inputs.empty() ? 0
                                         : SendInput(static_cast<UINT>(inputs.size()),
                                                     inputs.data(), sizeof(INPUT));
        const int error = sent == inputs.size() ? 0 : static_cast<int>(GetLastError());
        std::vector<int> results(events.size(), 0);
        for (size_t i = sent; i < results.size(); ++i) results[i] = error ? error : 1;
        return results;
    }

    void ReleaseKeyboard() override {}  // a registered hotkey grabs nothing

    HotkeyStatus status() const override { return HotkeyStatus::InForce; }
    std::string assigned(uint32_t) const override { return {}; }
    HotkeyReason refused() const override { return {}; }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_HOTKEY) {
            auto* self = reinterpret_cast<Win32Hotkeys*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (self && self->onPressed) self->onPressed(static_cast<uint32_t>(w));
            return 0;
        }
        return DefWindowProcW(window, message, w, l);
    }

    HWND window_ = nullptr;
    std::vector<uint32_t> registered_;
};

}  // namespace

std::unique_ptr<HotkeyBackend> MakeWin32Hotkeys() {
    return std::make_unique<Win32Hotkeys>();
}

}  // namespace temparix
