// A station's WebSocket on the toolkit's client.

#include <QAbstractSocket>
#include <QWebSocket>

#include "session/stationsocket.h"

namespace temparix {
namespace {

class QtStationSocket final : public StationSocket {
  public:
    QtStationSocket() {
        connect(&socket_, &QWebSocket::connected, this, [this] {
            // Each ping at once, not held for the last message's acknowledgement.
            for (QAbstractSocket* tcp : socket_.findChildren<QAbstractSocket*>())
                tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            emit Connected();
        });
        connect(&socket_, &QWebSocket::textMessageReceived, this, &StationSocket::Received);
        // A link that could not be made ends as one that broke.
        connect(&socket_, &QWebSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
            if (s == QAbstractSocket::UnconnectedState) emit Disconnected();
        });
    }
    ~QtStationSocket() override {
        socket_.disconnect(this);
        socket_.abort();
    }
    void Open(const QUrl& url) override { socket_.open(url); }
    void Send(const QString& text) override { socket_.sendTextMessage(text); }
    void Abort() override { socket_.abort(); }
    bool connected() const override { return socket_.state() == QAbstractSocket::ConnectedState; }
    bool idle() const override { return socket_.state() == QAbstractSocket::UnconnectedState; }

  private:
    QWebSocket socket_;
};

}  // namespace

std::unique_ptr<StationSocket> StationSocket::Create() {
    return std::make_unique<QtStationSocket>();
}

}  // namespace temparix
