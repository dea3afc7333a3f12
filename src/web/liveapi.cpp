/*
 * Turns a snapshot of the clock into HTTP answers and JSON messages, and checks commands before
 * they are passed on. Answer takes a request through path, method and token, and for a command
 * parses the body and hands the result to the caller's sink. A snapshot holds the clock's value at
 * one counter moment, from which ValueAt works out the value at nowNs; both moments must therefore
 * come from the same nanosecond counter. The functions keep nothing between calls: tokens, state
 * and time come in as arguments.
 */
#include "web/liveapi.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>

#include "session/livetokens.h"

namespace temparix {
namespace {

LiveAnswer Json(int status, const QJsonObject& object) {
    return {
        status, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact), {}, {}};
}

LiveAnswer Error(int status, const char* message) {
    return Json(status, QJsonObject{{QStringLiteral("error"), QLatin1String(message)}});
}

// HTTP requires a 401 to name the scheme it expects, hence the WWW-Authenticate header.
LiveAnswer NeedsToken() {
    LiveAnswer a = Error(401, "token needed");
    a.headers.emplace_back("WWW-Authenticate", "Bearer realm=\"Temparix\"");
    return a;
}

// HTTP requires a 405 to list the methods the path does take, hence the Allow header.
LiveAnswer NotAllowed(const char* allow) {
    LiveAnswer a = Error(405, "method not allowed");
    a.headers.emplace_back("Allow", allow);
    return a;
}

// A field of the lap CSV: the display texts hold the decimal comma.
QByteArray CsvField(const std::string& text) {
    // The field is quoted whatever it holds, so a comma inside it does not split the column, and a
    // quote within is doubled: 1,5 becomes "1,5" with its quotes.
    QByteArray field(text.c_str());
    field.replace('"', "\"\"");
    return '"' + field + '"';
}

// Red sits in the lowest byte and blue in the third, the reverse of CSS order, so the bytes are
// written from the low end up: 0xFF8000 gives #0080ff. The zero padding keeps two digits for each
// part.
QString Css(int32_t colorRef) {
    return QStringLiteral("#%1%2%3")
        .arg(colorRef & 0xff, 2, 16, QLatin1Char('0'))
        .arg((colorRef >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((colorRef >> 16) & 0xff, 2, 16, QLatin1Char('0'));
}

// The pages and the files they load; the pages need a token, the assets not.
struct Asset {
    const char* path;
    const char* resource;
    const char* type;
    // A page is also refused while the viewers are full; an asset is served regardless.
    bool page;
};
constexpr Asset kAssets[] = {
    {"/", ":/live/view.html", "text/html; charset=utf-8", true},
    {"/laps", ":/live/laps.html", "text/html; charset=utf-8", true},
    {"/minimal", ":/live/minimal.html", "text/html; charset=utf-8", true},
    {"/live.js", ":/live/live.js", "text/javascript; charset=utf-8", false},
    {"/live.css", ":/live/live.css", "text/css; charset=utf-8", false},
    {"/digits.ttf", ":/live/digits.ttf", "font/ttf", false},
};

}  // namespace

// Control is tested first in the result, so a token that matches both gives the wider access.
LiveAccess LiveApi::AccessOfToken(const QByteArray& token, const Tokens& tokens) {
    // Both are compared whatever the first gives, so the time says nothing.
    const bool control = SameLiveToken(token, tokens.control);
    const bool view = SameLiveToken(token, tokens.view);
    return control ? LiveAccess::Control : view ? LiveAccess::View : LiveAccess::None;
}

// Gives an empty array when there is no space or the scheme is another one, and AccessOf takes an
// empty bearer as absent. The scheme is matched in any case and extra spaces are dropped: "bearer
// abc " gives "abc".
QByteArray LiveApi::BearerOf(const QByteArray& authorization) {
    const QByteArray value = authorization.trimmed();
    const qsizetype space = value.indexOf(' ');
    if (space < 0 || value.left(space).compare("Bearer", Qt::CaseInsensitive) != 0) return {};
    return value.mid(space + 1).trimmed();
}

// A bearer token decides alone: when it is wrong, a good token in the query does not help. The
// query token counts for GET and HEAD, so a command sent by POST needs the bearer.
LiveAccess LiveApi::AccessOf(const LiveRequest& request, const Tokens& tokens) {
    if (!request.bearer.isEmpty()) return AccessOfToken(request.bearer, tokens);
    const bool reads = request.method == "GET" || request.method == "HEAD";
    if (reads && !request.queryToken.isEmpty()) return AccessOfToken(request.queryToken, tokens);
    return LiveAccess::None;
}

bool LiveApi::IsCommand(const std::string& word) {
    return word == "start" || word == "stop" || word == "startstop" || word == "lap" ||
           word == "reset" || word == "clearlaps" || word == "direction" || word == "preset";
}

// Returns an empty text on success, otherwise the reason for the refusal. The request is filled
// field by field, so after a refusal it may be half filled and must not be used. Optional fields
// that are absent leave the request's own values in place.
QString LiveApi::ParseCommand(const QJsonObject& m, int64_t nowNs, LiveCommandRequest& r) {
    // The id first: a refusal names the command it refuses.
    const QJsonValue id = m.value(QStringLiteral("id"));
    if (!id.isUndefined()) {
        // The length is counted in UTF-16 units, so a character outside the basic plane takes two
        // of the 64.
        if (!id.isString() || id.toString().isEmpty() || id.toString().size() > 64)
            return QStringLiteral("id: a text of 1 to 64 characters");
        r.id = id.toString().toStdString();
    }
    const QJsonValue word = m.value(QStringLiteral("command"));
    if (!word.isString()) return QStringLiteral("no command");
    r.command = word.toString().toStdString();
    if (!IsCommand(r.command)) return QStringLiteral("unknown command");
    // How far the sender's moment may be off (a station converts its own
    // counter's moment to this one's): a moment after now within it is now.
    const QJsonValue error = m.value(QStringLiteral("error"));
    double tolerance = 0;
    if (!error.isUndefined()) {
        // The default of -1 makes a value that is no number fail the range check too. The limit of
        // 1e10 ns is 10 s, and the floor test turns away fractions. This must come before "at",
        // whose upper bound uses the tolerance.
        tolerance = error.toDouble(-1);
        if (!error.isDouble() || tolerance < 0 || tolerance > 1e10 ||
            tolerance != std::floor(tolerance))
            return QStringLiteral("error: the moment's uncertainty in ns, at most 10 s");
        r.errorNs = static_cast<int64_t>(tolerance);
    }
    const QJsonValue at = m.value(QStringLiteral("at"));
    if (!at.isUndefined()) {
        // A moment of the past, on the counter the messages give ("now").
        const double ns = at.toDouble(-1);
        if (!at.isDouble() || ns < 0 || ns != std::floor(ns) ||
            ns > static_cast<double>(nowNs) + tolerance)
            return QStringLiteral("at: a moment of the server's counter, in ns, not after now");
        // A moment within the tolerance but after now is cut to now, so atNs does not lie in the
        // future. With now at 5000 and an error of 200, 5100 is taken as 5000 and 5300 has been
        // refused above.
        r.atNs = std::min(static_cast<int64_t>(ns), nowNs);
    }
    if (r.command == "direction") {
        const QJsonValue up = m.value(QStringLiteral("countUp"));
        if (!up.isBool()) return QStringLiteral("direction: countUp true or false");
        r.countUp = up.toBool();
    }
    if (r.command == "preset") {
        const char* names[4] = {"hours", "minutes", "seconds", "hundredths"};
        const int limits[4] = {99999, 59, 59, 99};
        // The four parts are optional one by one, and a preset naming none of them passes. Values
        // must be whole: minutes of 59 are accepted, 60 or 1.5 refused.
        for (int i = 0; i < 4; ++i) {
            const QJsonValue v = m.value(QLatin1String(names[i]));
            if (v.isUndefined()) continue;
            const double n = v.toDouble(-1);
            if (!v.isDouble() || n < 0 || n > limits[i] || n != std::floor(n))
                return QStringLiteral("preset: %1 from 0 to %2")
                    .arg(QLatin1String(names[i]))
                    .arg(limits[i]);
            r.preset[i] = static_cast<int32_t>(n);
        }
    }
    return {};
}

// While the clock runs, the value is the snapshot's seconds moved on by the time since its
// counter: 10 s counting down, asked 2.5 s later, gives 7.5. Being frozen plays no part here; that
// concerns the text.
double LiveApi::ValueAt(const LiveSnapshot& s, int64_t nowNs) {
    if (!s.running) return s.seconds;
    const double elapsed = static_cast<double>(nowNs - s.counter) / 1e9;
    double value = s.seconds + (s.countUp ? elapsed : -elapsed);
    // Past its ends the clock goes on from the other end, as the tick does.
    if (s.wrapLimit > 0) {
        // The strict comparison leaves a value equal to the limit as it is. With a limit of 100,
        // 100.5 becomes 0.5. The test for a positive limit above also keeps fmod from dividing by
        // zero.
        if (s.countUp && value > s.wrapLimit) value = std::fmod(value, s.wrapLimit);
        // Counting down mirrors this: with a limit of 100, -0.5 becomes 99.5. When the clock
        // counts past zero, the negative value stays.
        if (!s.countUp && value < 0 && !s.countPastZero)
            value = s.wrapLimit - std::fmod(-value, s.wrapLimit);
    }
    return value;
}

// A stopped or frozen clock shows the snapshot's text unchanged. When frozen while running, the
// text therefore stands still although ValueAt goes on.
std::string LiveApi::TextAt(const LiveSnapshot& s, int64_t nowNs) {
    if (!s.running || s.frozen) return s.text;
    char text[kTimeTextSize];
    FormatDisplayTime(ValueAt(s, nowNs), s.format, text, sizeof text);
    return text;
}

namespace {
QJsonObject FormatJson(const TimeFormat& f) {
    return QJsonObject{{QStringLiteral("hourDigits"), f.hourDigits},
                       {QStringLiteral("subdivision"), f.subdivision},
                       {QStringLiteral("tenths"), f.tenths},
                       {QStringLiteral("hundredths"), f.hundredths},
                       {QStringLiteral("thousandths"), f.thousandths}};
}
}  // namespace

QJsonObject LiveApi::StateJson(const LiveSnapshot& s, int64_t nowNs) {
    const double value = ValueAt(s, nowNs);
    // The next target of the run, and the time to it in the clock's direction.
    QJsonValue target = QJsonValue::Null, remaining = QJsonValue::Null;
    for (const auto& [armed, at] :
         {std::pair{s.actionArmed, s.actionTime}, {s.stopArmed, s.stopTime}}) {
        // The smallest time left that is not negative wins; a target already passed is skipped and
        // one reached right now counts with 0. Counting up at 50 with the action at 60 and the
        // stop at 55, the first pass sets 60 with 10 left, the second replaces it by 55 with 5
        // left. On a tie the action's entry stays.
        const double left = s.countUp ? at - value : value - at;
        if (!armed || left < 0 || (!remaining.isNull() && left >= remaining.toDouble())) continue;
        target = at;
        remaining = left;
    }
    // Here the seconds are already worked out for nowNs, so a reader can use them as they are.
    // Targets that are not armed are given as null, so their keys are present in every answer.
    return QJsonObject{
        {QStringLiteral("running"), s.running},
        {QStringLiteral("seconds"), value},
        {QStringLiteral("text"), QString::fromStdString(TextAt(s, nowNs))},
        {QStringLiteral("laps"), static_cast<int>(s.laps.size())},
        {QStringLiteral("countUp"), s.countUp},
        {QStringLiteral("profile"), QString::fromStdString(s.profile)},
        {QStringLiteral("format"), FormatJson(s.format)},
        {QStringLiteral("preset"), s.preset},
        {QStringLiteral("actionTime"), s.actionArmed ? QJsonValue(s.actionTime) : QJsonValue()},
        {QStringLiteral("stopTime"), s.stopArmed ? QJsonValue(s.stopTime) : QJsonValue()},
        {QStringLiteral("target"), target},
        {QStringLiteral("remaining"), remaining},
        {QStringLiteral("now"), static_cast<qint64>(nowNs)},
    };
}

QJsonArray LiveApi::LapsJson(const LiveSnapshot& s) {
    return LapsJson(s, 0);
}

// A start at or past the end gives an empty array.
QJsonArray LiveApi::LapsJson(const LiveSnapshot& s, size_t from) {
    QJsonArray laps;
    for (size_t i = from; i < s.laps.size(); ++i) {
        const LiveLap& lap = s.laps[i];
        laps.append(
            QJsonObject{{QStringLiteral("number"), lap.number},
                        {QStringLiteral("seconds"), lap.seconds},
                        {QStringLiteral("split"), lap.split},
                        {QStringLiteral("text"), QString::fromStdString(lap.display.str())},
                        {QStringLiteral("splitText"), QString::fromStdString(lap.lap.str())}});
    }
    return laps;
}

// The numeric columns have three decimals with a point whatever the locale, so they need no
// quotes; the two display texts go through CsvField.
QByteArray LiveApi::LapsCsv(const LiveSnapshot& s) {
    QByteArray csv = "number,seconds,split,text,splitText\r\n";
    for (const LiveLap& lap : s.laps)
        csv += QByteArray::number(lap.number) + ',' + QByteArray::number(lap.seconds, 'f', 3) +
               ',' + QByteArray::number(lap.split, 'f', 3) + ',' + CsvField(lap.display.str()) +
               ',' + CsvField(lap.lap.str()) + "\r\n";
    return csv;
}

// Sends the seconds together with their counter moment, not a value worked out for nowNs, so the
// receiver has what ValueAt needs to run the clock on by itself.
QJsonObject LiveApi::StateMessage(const LiveSnapshot& s, int64_t nowNs, size_t lapsFrom) {
    // Clamped so that lapsFrom agrees with the laps sent: of 5 laps, a start of 3 sends the last
    // two, and a start of 9 is reported as 5 with an empty list.
    lapsFrom = std::min(lapsFrom, s.laps.size());
    return QJsonObject{
        {QStringLiteral("type"), QStringLiteral("state")},
        {QStringLiteral("revision"), static_cast<qint64>(s.revision)},
        {QStringLiteral("now"), static_cast<qint64>(nowNs)},
        {QStringLiteral("running"), s.running},
        {QStringLiteral("countUp"), s.countUp},
        {QStringLiteral("seconds"), s.seconds},
        {QStringLiteral("counter"), static_cast<qint64>(s.counter)},
        {QStringLiteral("frozen"), s.frozen},
        {QStringLiteral("text"), QString::fromStdString(s.text)},
        {QStringLiteral("format"), FormatJson(s.format)},
        {QStringLiteral("wrapLimit"), s.wrapLimit},
        {QStringLiteral("countPastZero"), s.countPastZero},
        {QStringLiteral("colour"), Css(s.digitColour)},
        {QStringLiteral("background"), Css(s.background)},
        {QStringLiteral("font"), QString::fromStdString(s.font)},
        {QStringLiteral("bold"), s.bold},
        {QStringLiteral("profile"), QString::fromStdString(s.profile)},
        {QStringLiteral("lapCount"), static_cast<qint64>(s.laps.size())},
        {QStringLiteral("lapsFrom"), static_cast<qint64>(lapsFrom)},
        {QStringLiteral("laps"), LapsJson(s, lapsFrom)},
    };
}

// The order of the checks decides the answer: an unknown path gives 404 and a wrong method 405
// even without a token, and after that comes the 401.
LiveAnswer LiveApi::Answer(const LiveRequest& r, const Tokens& tokens, const LiveSnapshot& state,
                           int64_t nowNs, bool viewersFull, const LiveCommandSink& command,
                           const QJsonArray& stations) {
    for (const Asset& a : kAssets) {
        if (r.path != QLatin1String(a.path)) continue;
        if (r.method != "GET" && r.method != "HEAD") return NotAllowed("GET, HEAD");
        if (a.page && AccessOf(r, tokens) == LiveAccess::None) return NeedsToken();
        // Asked after the token, so a caller without one gets the 401 and does not learn that the
        // viewers are full.
        if (a.page && viewersFull) return Error(503, "too many viewers");
        // The body stays empty and the resource path is given in its place.
        return {200, a.type, {}, QLatin1String(a.resource), {}};
    }
    const bool read = r.path == QLatin1String("/api/state") || r.path == QLatin1String("/api/laps");
    const bool write = r.path == QLatin1String("/api/command");
    if (!read && !write) return Error(404, "not found");
    if (read && r.method != "GET" && r.method != "HEAD") return NotAllowed("GET, HEAD");
    if (write && r.method != "POST") return NotAllowed("POST");
    const LiveAccess access = AccessOf(r, tokens);
    if (access == LiveAccess::None) return NeedsToken();
    if (r.path == QLatin1String("/api/state")) {
        QJsonObject json = StateJson(state, nowNs);
        json.insert(QStringLiteral("stations"), stations);
        return Json(200, json);
    }
    if (r.path == QLatin1String("/api/laps")) {
        // An empty format counts as JSON; anything other than csv or json is refused instead of
        // falling back.
        if (r.format == QLatin1String("csv"))
            return {200, "text/csv; charset=utf-8", LapsCsv(state), {}, {}};
        if (!r.format.isEmpty() && r.format != QLatin1String("json"))
            return Error(400, "format: json or csv");
        return {200,
                "application/json",
                QJsonDocument(LapsJson(state)).toJson(QJsonDocument::Compact),
                {},
                {}};
    }
    // POST /api/command
    if (access != LiveAccess::Control) return Error(403, "the control token is needed");
    // Checked before parsing, so an oversized body costs no parse; one of exactly kMaxBody bytes
    // still passes.
    if (r.body.size() > kMaxBody) return Error(413, "request too large");
    QJsonParseError error{};
    const QJsonDocument body = QJsonDocument::fromJson(r.body, &error);
    // Valid JSON is not enough: an array at the top level is refused too, since ParseCommand reads
    // named fields.
    if (error.error != QJsonParseError::NoError || !body.isObject())
        return Error(400, "the body is no JSON object");
    LiveCommandRequest request;
    const QString wrong = ParseCommand(body.object(), nowNs, request);
    if (!wrong.isEmpty()) {
        LiveAnswer a = Json(400, QJsonObject{{QStringLiteral("error"), wrong}});
        return a;
    }
    const LiveVerdict verdict = command(request);
    // The refusal is a C string, and its first character is zero when the text is empty, which
    // means the command was not refused.
    if (*LiveRefusal(verdict))
        return Json(409,
                    QJsonObject{{QStringLiteral("error"), QLatin1String(LiveRefusal(verdict))}});
    QJsonObject answer{{QStringLiteral("accepted"), QString::fromStdString(request.command)}};
    if (!request.id.empty())
        answer.insert(QStringLiteral("id"), QString::fromStdString(request.id));
    // A repeat is answered as the first was, and changes nothing.
    if (verdict == LiveVerdict::Repeated) answer.insert(QStringLiteral("repeated"), true);
    // A command taken for the first time answers 202, a repeat 200; both echo the id if one was
    // sent, so the sender can match the answer to its command.
    return Json(verdict == LiveVerdict::Repeated ? 200 : 202, answer);
}

}  // namespace temparix
