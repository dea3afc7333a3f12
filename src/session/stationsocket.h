#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

namespace temparix {

// The WebSocket a station speaks to its clock on: the toolkit's client
// where it has one (stationsocket_qt.cpp), else the protocol's client side
// on the toolkit's TCP socket (stationsocket_tcp.cpp, the Windows build).
// Text messages only; its signals come on the thread it was made on.
class StationSocket : public QObject {
    Q_OBJECT
  public:
    static std::unique_ptr<StationSocket> Create();
    ~StationSocket() override = default;

    // Connects to a ws:// URL; Connected or, when it cannot, Disconnected follows.
    virtual void Open(const QUrl& url) = 0;
    virtual void Send(const QString& text) = 0;
    // Drops the link at once; Disconnected follows if it was open or opening.
    virtual void Abort() = 0;
    virtual bool connected() const = 0;
    // Neither open nor opening.
    virtual bool idle() const = 0;

  signals:
    void Connected();
    // The link ended, or could not be made.
    void Disconnected();
    void Received(const QString& text);
};

}  // namespace temparix
