#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace temparix {

// The end of the desktop session turned into a call on the event loop:
// SIGTERM and SIGHUP on Linux, which is how a desktop session or a service
// manager ends a program there (the handler only writes a byte into a
// pipe); WM_ENDSESSION on Windows. Everything else happens in `onEnd`.
class SessionEnd final : public QObject {
    Q_OBJECT
  public:
    explicit SessionEnd(std::function<void()> onEnd, QObject* parent = nullptr);
    ~SessionEnd() override;

  private:
    struct Watch;  // the system's side
    std::function<void()> onEnd_;
    std::unique_ptr<Watch> watch_;
};

}  // namespace temparix
