#include "inputs/hotkeys.h"

namespace temparix {
namespace {

class NoHotkeys final : public HotkeyBackend {
  public:
    std::string unavailable() const override { return "this platform has no backend yet"; }
    std::string cannotInject() const override { return unavailable(); }
    uint32_t Identifier(const char*, int& error) override {
        error = 1;
        return 0;
    }
    int Register(uint32_t, int32_t, int32_t) override { return 1; }
    void Unregister(uint32_t) override {}
    int SendKeyEvent(int32_t, bool) override { return 1; }
    void ReleaseKeyboard() override {}
};

}  // namespace

std::unique_ptr<HotkeyBackend> HotkeyBackend::ForDisplay() {
    return std::make_unique<NoHotkeys>();
}

}  // namespace temparix
