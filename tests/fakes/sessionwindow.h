#pragma once

#include <memory>

#include "session/clocksession.h"
#include "ui/mainwindow.h"

namespace temparix::test {

// A session and its window, as the program makes them: the session first,
// the window on it, and at the end the window before the session.
class SessionWindow {
  public:
    SessionWindow() = default;
    SessionWindow(const SessionWindow&) = delete;
    SessionWindow& operator=(const SessionWindow&) = delete;
    ~SessionWindow() { reset(); }

    MainWindow& Make(const ClockSession::StartOptions& start, const QString& programDir,
                     const QString& settingsPath) {
        reset();
        session_ = std::make_unique<ClockSession>(start, programDir, settingsPath);
        window_ = std::make_unique<MainWindow>(*session_);
        return *window_;
    }
    void reset() {
        window_.reset();
        session_.reset();
    }
    MainWindow* get() const { return window_.get(); }
    MainWindow* operator->() const { return window_.get(); }
    MainWindow& operator*() const { return *window_; }
    explicit operator bool() const { return window_ != nullptr; }

  private:
    std::unique_ptr<ClockSession> session_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace temparix::test
