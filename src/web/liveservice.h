#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>

#include "web/liveserver.h"

class QThread;

namespace temparix {

class ClockSession;

// The live view as the program runs it: takes its settings from the session
// (making a missing token when it is switched on), runs the server on a
// thread of its own, tells it of each new snapshot, and says how it stands.
class LiveService final : public QObject {
    Q_OBJECT
  public:
    explicit LiveService(ClockSession& session);
    ~LiveService() override;

    // The settings as they are now: the server starts, stops or starts again.
    void Configure();
    // "" while off; the address it serves, or why it cannot.
    QString status() const { return status_; }
    quint16 port() const { return port_; }

  private:
    void Stop();

    ClockSession& session_;
    QThread* thread_ = nullptr;
    QObject* anchor_ = nullptr;  // lives in the thread: work is posted to it
    LiveServer* server_ = nullptr;
    // Every second while it serves: the stations it has, for the Live page.
    QTimer* stations_ = nullptr;
    LiveConfig config_;
    QString status_;
    quint16 port_ = 0;
    std::atomic<bool> publishPending_{false};
};

}  // namespace temparix
