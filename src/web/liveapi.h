#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "session/livecommand.h"
#include "session/livefeed.h"

namespace temparix {

// One HTTP request as the live view's rules see it.
struct LiveRequest {
    QByteArray method;      // "GET", "POST", ...
    QString path;           // "/api/state"
    QByteArray queryToken;  // ?token=
    QByteArray bearer;      // Authorization: Bearer ...
    QString format;         // ?format=
    QByteArray body;
};

// What to answer: a status, and a body, or a page from the program's files.
struct LiveAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QString resource;  // a page or asset (":/live/...") to send instead of the body
    std::vector<std::pair<QByteArray, QByteArray>> headers;  // besides the server's own
};

enum class LiveAccess { None, View, Control };

// Runs a command on the clock: the session's, from the live view's thread.
using LiveCommandSink = std::function<LiveVerdict(const LiveCommandRequest&)>;

// The live view's rules, without a server: who may read and who may command,
// the pages and assets by path, and the JSON and CSV of the API.
class LiveApi {
  public:
    struct Tokens {
        QByteArray view;
        QByteArray control;
    };
    // Limits of what a client may send.
    static constexpr qsizetype kMaxBody = 16 * 1024;
    static constexpr int kMaxViewers = 200;

    // The bearer token for any method; the query's token for GET only.
    static LiveAccess AccessOf(const LiveRequest& request, const Tokens& tokens);
    static LiveAccess AccessOfToken(const QByteArray& token, const Tokens& tokens);
    // The token of an Authorization header's Bearer scheme (any case), or nothing.
    static QByteArray BearerOf(const QByteArray& authorization);

    // The answer to a request. `viewersFull`: the viewers' limit is reached,
    // so a page is not served. `command` runs a command on the clock.
    // `stations`: the stations connected, for /api/state.
    static LiveAnswer Answer(const LiveRequest& request, const Tokens& tokens,
                             const LiveSnapshot& state, int64_t nowNs, bool viewersFull,
                             const LiveCommandSink& command, const QJsonArray& stations = {});

    static bool IsCommand(const std::string& word);
    // A command as HTTP's body or a WebSocket message gives it: "command",
    // and "at" (ns of the server's counter), "id", and for "direction"
    // "countUp", for "preset" "hours", "minutes", "seconds", "hundredths".
    // Empty when it is whole, else what is wrong with it.
    static QString ParseCommand(const QJsonObject& message, int64_t nowNs,
                                LiveCommandRequest& request);
    // The clock's value and display text at `nowNs` of the same counter.
    static double ValueAt(const LiveSnapshot& state, int64_t nowNs);
    static std::string TextAt(const LiveSnapshot& state, int64_t nowNs);

    // GET /api/state: running, seconds, text, laps, and the direction.
    static QJsonObject StateJson(const LiveSnapshot& state, int64_t nowNs);
    // GET /api/laps: oldest first.
    static QJsonArray LapsJson(const LiveSnapshot& state);
    static QByteArray LapsCsv(const LiveSnapshot& state);
    // The WebSocket's state message: everything a page needs to draw the
    // clock itself, with the server's counter reading now.
    // The laps from index `lapsFrom` on (a viewer has those before it);
    // `lapCount` says how many there are in all.
    static QJsonObject StateMessage(const LiveSnapshot& state, int64_t nowNs, size_t lapsFrom = 0);
    static QJsonArray LapsJson(const LiveSnapshot& state, size_t from);
};

}  // namespace temparix
