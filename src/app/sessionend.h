#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace temparix {

// SIGTERM and SIGHUP, which is how a desktop session or a service manager
// ends a program on Linux, turned into a call on the event loop. The handler
// only writes a byte into a pipe; everything else happens in `onEnd`.
class SessionEnd final : public QObject {
    Q_OBJECT
  public:
    explicit SessionEnd(std::function<void()> onEnd, QObject* parent = nullptr);
    ~SessionEnd() override;

  private:
    static void Handler(int signal);
    void Drain();

    std::function<void()> onEnd_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace temparix
