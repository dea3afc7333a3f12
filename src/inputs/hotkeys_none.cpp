/*
 * Stands in for a backend where there are no hotkeys: it keeps the reason it was made with and
 * hands it back, while identifying, registering and sending keys fail with code 1.
 */
#include "inputs/hotkeybackends.h"

namespace temparix {
namespace {

class NoHotkeys final : public HotkeyBackend {
  public:
    explicit NoHotkeys(HotkeyReason why) : why_(std::move(why)) {}
    HotkeyReason unavailable() const override { return why_; }
    std::string cannotInject() const override { return why_.Text(); }
    HotkeyStatus status() const override { return HotkeyStatus::NotAvailable; }
    std::string assigned(uint32_t) const override { return {}; }
    HotkeyReason refused() const override { return {}; }
    uint32_t Identifier(const char*, int& error) override {
        error = 1;
        return 0;
    }
    int Register(uint32_t, int32_t, int32_t) override { return 1; }
    void Unregister(uint32_t) override {}
    std::vector<int> SendKeyEvents(const std::vector<KeyEvent>& events) override {
        // One error per event, so results line up with the input: three events give {1, 1, 1}, no
        // events an empty vector.
        return std::vector<int>(events.size(), 1);
    }
    void ReleaseKeyboard() override {}

  private:
    HotkeyReason why_;
};

}  // namespace

std::unique_ptr<HotkeyBackend> MakeNoHotkeys(HotkeyReason why) {
    return std::make_unique<NoHotkeys>(std::move(why));
}

}  // namespace temparix
