// The live view's rules without a server: who may read and command, the
// answers' statuses and bodies, the clock's value and text at a moment, and
// the tokens.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

#include "session/livetokens.h"
#include "web/liveapi.h"

namespace temparix::test {
namespace {

// The two tokens must differ, since the cases tell viewing from commanding by which one is sent.
// The wrong-token case spells out the view token with only its last letter in upper case, so it is
// a near miss just as long as this text stays the same.
const LiveApi::Tokens kTokens{"view-token-0123456789abcdef", "control-token-0123456789abcd"};

// A running clock that showed `seconds` when the monotonic count stood at `counter` nanoseconds;
// later readings are worked out from that pair. Fields not set here keep the defaults of
// LiveSnapshot, and tests change single ones afterwards.
LiveSnapshot Running(double seconds, int64_t counter) {
    LiveSnapshot s;
    s.running = true;
    s.seconds = seconds;
    s.counter = counter;
    s.wrapLimit = 359999.99;
    // Deliberately not what the clock reads: an answer that merely passed this text on while
    // running would fail the state case, which expects 00:00:12,00.
    s.text = "00:00:00,00";
    // Each lap holds its number, the total and the split as text, then both again in seconds. The
    // second split is the difference of the totals: 100.25 - 61.5 = 38.75.
    s.laps = LiveLaps{{1, "00:01:01,50", "00:01:01,50", 61.5, 61.5},
                      {2, "00:01:40,25", "00:00:38,75", 100.25, 38.75}};
    return s;
}

// One request and what must come back. The name becomes part of the test's name, so it has to be
// unique in the list and made of letters, digits or underscores, as GoogleTest demands.
struct AnswerCase {
    const char* name;
    LiveRequest request;
    int status;
    const char* bodyHas;  // a part of the body, or the page it sends
};

class LiveAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(LiveAnswerTest, AnswersAsTheRulesSay) {
    const AnswerCase& c = GetParam();
    std::vector<std::string> commands;
    // The clock read 10 s at count 0 and now is 2,000,000,000 ns, so state answers say 12 s. The
    // `false` means the viewers are not full. The sink takes whatever reaches it, so any refusal
    // in these cases comes from the rules and not from the clock.
    const LiveAnswer a = LiveApi::Answer(c.request, kTokens, Running(10, 0), 2'000'000'000, false,
                                         [&](const LiveCommandRequest& r) {
                                             commands.push_back(r.command);
                                             return LiveVerdict::Taken;
                                         });
    EXPECT_EQ(a.status, c.status);
    // A page or asset is answered by the name of its resource and not by its bytes, so for those
    // the path is compared; all other answers are searched in their body.
    const QByteArray shown = a.resource.isEmpty() ? a.body : a.resource.toUtf8();
    EXPECT_TRUE(shown.contains(c.bodyHas)) << shown.constData();
    // Only an accepted command reaches the clock.
    EXPECT_EQ(commands.size(), a.status == 202 ? 1u : 0u);
}

// The first token is the one from the query, the second the one from the Authorization header.
// Either opens the state for reading.
LiveRequest Get(const char* path, QByteArray token = {}, QByteArray bearer = {}) {
    return {"GET", QString::fromLatin1(path), token, bearer, {}, {}};
}
// The query token stays empty here; the case that sends a command with a query token therefore
// writes out its request in full.
LiveRequest Post(const char* path, QByteArray bearer, QByteArray body) {
    return {"POST", QString::fromLatin1(path), {}, bearer, {}, body};
}

// The refusals are graded. The view token as bearer is known but too weak for a command, hence
// 403; the control token in the query does not count for commands at all, hence 401. A lap's
// moment may lie after now by no more than its stated error: with now at 2,000,000,000, a moment
// 4000 ns later passes with an error of 5000, one 6000 ns later does not. The oversized body is
// well-formed JSON with a known command, so only its length can cause the 413.
INSTANTIATE_TEST_SUITE_P(
    Requests, LiveAnswerTest,
    ::testing::Values(
        AnswerCase{"stateWithoutToken", Get("/api/state"), 401, "token"},
        AnswerCase{"stateWithWrongToken", Get("/api/state", "view-token-0123456789abcdeF"), 401,
                   "token"},
        AnswerCase{"stateWithViewToken", Get("/api/state", kTokens.view), 200, "\"running\":true"},
        AnswerCase{"stateWithBearer", Get("/api/state", {}, kTokens.control), 200,
                   "\"text\":\"00:00:12,00\""},
        AnswerCase{"lapsAsCsv",
                   {"GET", "/api/laps", kTokens.view, {}, "csv", {}},
                   200,
                   "2,100.250,38.750,\"00:01:40,25\",\"00:00:38,75\""},
        AnswerCase{"lapsInAnUnknownFormat",
                   {"GET", "/api/laps", kTokens.view, {}, "xml", {}},
                   400,
                   "format"},
        AnswerCase{"stateByHead", {"HEAD", "/api/state", kTokens.view, {}, {}, {}}, 200, "running"},
        AnswerCase{"lapsAsJson", Get("/api/laps", kTokens.view), 200, "\"split\":38.75"},
        AnswerCase{"pageWithoutToken", Get("/"), 401, "token"},
        AnswerCase{"pageWithToken", Get("/laps", kTokens.view), 200, ":/live/laps.html"},
        AnswerCase{"assetWithoutToken", Get("/live.js"), 200, ":/live/live.js"},
        AnswerCase{"unknownPath", Get("/etc/passwd", kTokens.view), 404, "not found"},
        AnswerCase{"postToState", Post("/api/state", kTokens.control, "{}"), 405, "method"},
        AnswerCase{"commandWithViewToken",
                   Post("/api/command", kTokens.view, R"({"command":"start"})"), 403, "control"},
        AnswerCase{"commandWithQueryToken",
                   {"POST", "/api/command", kTokens.control, {}, {}, R"({"command":"start"})"},
                   401,
                   "token"},
        AnswerCase{"commandAccepted",
                   Post("/api/command", kTokens.control, R"({"command":"startstop"})"), 202,
                   "startstop"},
        AnswerCase{"unknownCommand",
                   Post("/api/command", kTokens.control, R"({"command":"explode"})"), 400,
                   "unknown"},
        AnswerCase{"malformedJson", Post("/api/command", kTokens.control, R"({"command":)"), 400,
                   "JSON"},
        AnswerCase{"commandNotAString", Post("/api/command", kTokens.control, R"({"command":1})"),
                   400, "no command"},
        AnswerCase{"clearLaps", Post("/api/command", kTokens.control, R"({"command":"clearlaps"})"),
                   202, "clearlaps"},
        AnswerCase{"directionWithoutItsValue",
                   Post("/api/command", kTokens.control, R"({"command":"direction"})"), 400,
                   "countUp"},
        AnswerCase{"presetOutOfRange",
                   Post("/api/command", kTokens.control, R"({"command":"preset","minutes":60})"),
                   400, "minutes"},
        AnswerCase{"lapInTheFuture",
                   Post("/api/command", kTokens.control, R"({"command":"lap","at":9e12})"), 400,
                   "not after now"},
        AnswerCase{"lapJustAfterNowWithinItsUncertainty",
                   Post("/api/command", kTokens.control,
                        R"({"command":"lap","at":2000004000,"error":5000})"),
                   202, "lap"},
        AnswerCase{"lapAfterNowBeyondItsUncertainty",
                   Post("/api/command", kTokens.control,
                        R"({"command":"lap","at":2000006000,"error":5000})"),
                   400, "not after now"},
        AnswerCase{"uncertaintyNotANumber",
                   Post("/api/command", kTokens.control, R"({"command":"lap","error":"1"})"), 400,
                   "uncertainty"},
        AnswerCase{"lapWithItsMomentAndId",
                   Post("/api/command", kTokens.control,
                        R"({"command":"lap","at":1500000000,"id":"gate-1/17"})"),
                   202, "gate-1/17"},
        AnswerCase{"bodyTooLarge",
                   Post("/api/command", kTokens.control,
                        QByteArray(R"({"command":"lap","pad":")") + QByteArray(17000, 'x') + "\"}"),
                   413, "large"}),
    [](const auto& info) { return std::string(info.param.name); });

// A client learns from the refusal what it lacks: the scheme, or the methods.
TEST(LiveApi, RefusalsSayWhatWouldBeTaken) {
    // Names are compared exactly, case included. A missing header gives an empty value, which
    // fails each expectation below, so no separate check for its presence is needed.
    auto header = [](const LiveAnswer& a, const QByteArray& name) {
        for (const auto& [n, v] : a.headers)
            if (n == name) return v;
        return QByteArray();
    };
    const LiveCommandSink none = [](const LiveCommandRequest&) { return LiveVerdict::Taken; };
    EXPECT_TRUE(header(LiveApi::Answer(Get("/api/state"), kTokens, LiveSnapshot(), 0, false, none),
                       "WWW-Authenticate")
                    .startsWith("Bearer"));
    // The view token is good enough to read laps, so it is the method that is refused here, and
    // the header lists those that would work.
    EXPECT_EQ(header(LiveApi::Answer(Post("/api/laps", kTokens.view, "{}"), kTokens, LiveSnapshot(),
                                     0, false, none),
                     "Allow"),
              "GET, HEAD");
    EXPECT_EQ(header(LiveApi::Answer(Get("/api/command", kTokens.control), kTokens, LiveSnapshot(),
                                     0, false, none),
                     "Allow"),
              "POST");
}

TEST(LiveApi, BearerSchemeInAnyCase) {
    // The scheme must be followed by a space; further spaces around the token are dropped. Another
    // scheme, a missing space or an empty header all yield an empty token.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"Bearer abc", "abc"}, {"bearer abc", "abc"}, {"BEARER  abc ", "abc"},
        {"Basic abc", ""},     {"Bearerabc", ""},     {"", ""},
    };
    for (const auto& [header, token] : cases)
        EXPECT_EQ(LiveApi::BearerOf(header), token) << header.constData();
}

// A command's moment, id and values reach the clock as sent; a repeat of an
// id is answered as taken and changes nothing.
TEST(LiveApi, CommandsCarryTheirMomentIdAndValues) {
    std::vector<LiveCommandRequest> seen;
    // Stands in for the clock's memory of ids. Only a non-empty id can repeat, so the two later
    // commands without one are both taken; a repeat is not stored.
    const LiveCommandSink sink = [&](const LiveCommandRequest& r) {
        for (const auto& before : seen)
            if (!r.id.empty() && before.id == r.id) return LiveVerdict::Repeated;
        seen.push_back(r);
        return LiveVerdict::Taken;
    };
    auto post = [&](const char* body) {
        return LiveApi::Answer(Post("/api/command", kTokens.control, body), kTokens, LiveSnapshot(),
                               2'000'000'000, false, sink);
    };
    EXPECT_EQ(post(R"({"command":"lap","at":1500000000,"id":"a"})").status, 202);
    const LiveAnswer again = post(R"({"command":"lap","at":1500000000,"id":"a"})");
    // 200 instead of 202 tells the sender that the command was known already and not carried out a
    // second time.
    EXPECT_EQ(again.status, 200);
    EXPECT_TRUE(again.body.contains("\"repeated\":true"));
    EXPECT_EQ(post(R"({"command":"direction","countUp":false})").status, 202);
    EXPECT_EQ(
        post(R"({"command":"preset","hours":1,"minutes":2,"seconds":3,"hundredths":4})").status,
        202);
    // Four posts, one of them a repeat, leave three entries. The assertion stops the test here if
    // that fails, as the lines below index into the list.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].atNs, 1500000000);
    EXPECT_FALSE(seen[1].countUp);
    EXPECT_EQ(seen[2].preset, (std::array<int32_t, 4>{1, 2, 3, 4}));
}

// The state a stage or race needs: the profile, the format, the preset and
// the time to the next target.
TEST(LiveApi, StateSaysTheTargetAndTheTimeToIt) {
    LiveSnapshot s = Running(10, 0);
    s.profile = "3";
    s.preset = 90;
    s.stopArmed = true;
    s.stopTime = 60;
    s.actionArmed = true;
    s.actionTime = 30;
    // Two targets are armed, at 30 s and 60 s. Counting up from 15 s the nearer one is 30, which
    // leaves 15 s.
    const QJsonObject state = LiveApi::StateJson(s, 5'000'000'000);  // 15 s on the clock
    EXPECT_EQ(state.value("profile").toString(), "3");
    EXPECT_EQ(state.value("format").toObject().value("hourDigits").toInt(), 2);
    EXPECT_EQ(state.value("preset").toDouble(), 90);
    EXPECT_NEAR(state.value("target").toDouble(), 30, 1e-9);
    EXPECT_NEAR(state.value("remaining").toDouble(), 15, 1e-9);
    // With the action disarmed the stop at 60 s is the next target, so 60 - 15 = 45 s remain. With
    // neither armed the target is null; the preset of 90 does not step in.
    s.actionArmed = false;
    EXPECT_NEAR(LiveApi::StateJson(s, 5'000'000'000).value("remaining").toDouble(), 45, 1e-9);
    s.stopArmed = false;
    EXPECT_TRUE(LiveApi::StateJson(s, 5'000'000'000).value("target").isNull());
}

TEST(LiveApi, PagesAreRefusedWhenTheViewersAreFull) {
    // The token is valid and the path exists, so the 503 can only come from the `true`, which says
    // the viewers are full.
    const LiveAnswer a =
        LiveApi::Answer(Get("/", kTokens.view), kTokens, LiveSnapshot(), 0, true,
                        [](const LiveCommandRequest&) { return LiveVerdict::Taken; });
    EXPECT_EQ(a.status, 503);
}

TEST(LiveApi, EmptyTokensOpenNothing) {
    // An unset token is empty, and so is the token of a request that sends none. A plain
    // comparison would find them equal and grant access; the last line checks the same with only
    // the control token unset.
    const LiveApi::Tokens none{};
    EXPECT_EQ(LiveApi::AccessOfToken("", none), LiveAccess::None);
    EXPECT_EQ(LiveApi::AccessOfToken("x", {"x", ""}), LiveAccess::View);
    EXPECT_EQ(LiveApi::AccessOfToken("", {"x", ""}), LiveAccess::None);
}

// `elapsed` is the time in seconds since the snapshot; `expected` is the value then, and `text`
// how it is shown.
struct ValueCase {
    const char* name;
    bool countUp;
    bool countPastZero;
    double seconds;
    double elapsed;
    double expected;
    const char* text;
};

class LiveValueTest : public ::testing::TestWithParam<ValueCase> {};

// The value moves from the snapshot's reading as the tick would move it,
// and the text is the window's.
TEST_P(LiveValueTest, MovesAsTheClockDoes) {
    const ValueCase& c = GetParam();
    LiveSnapshot s = Running(c.seconds, 1'000'000'000);
    s.countUp = c.countUp;
    s.countPastZero = c.countPastZero;
    s.wrapLimit = 3599.99;
    // The snapshot's counter is not zero here, so a value computed from `now` alone, without
    // subtracting it, would be a second off.
    const int64_t now = s.counter + static_cast<int64_t>(c.elapsed * 1e9);
    EXPECT_NEAR(LiveApi::ValueAt(s, now), c.expected, 1e-6);
    EXPECT_EQ(LiveApi::TextAt(s, now), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LiveValueTest,
    ::testing::Values(ValueCase{"up", true, false, 10, 2.345, 12.345, "00:00:12,34"},
                      ValueCase{"down", false, false, 10, 2.5, 7.5, "00:00:07,50"},
                      ValueCase{"upPastTheLimit", true, false, 3599, 1.5, 0.51, "00:00:00,51"},
                      ValueCase{"downPastZero", false, false, 1, 1.5, 3599.49, "00:59:59,49"},
                      ValueCase{"downPastZeroGoesOn", false, true, 1, 1.5, -0.5, "-00:00:00,50"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiveApi, StandingOrFrozenShowsTheWindowsText) {
    LiveSnapshot s = Running(5, 0);
    // A hundredth less than the 5 s of the snapshot, so the text cannot have been formatted from
    // the value. Running on for 3 s would give 8 s.
    s.text = "00:00:04,99";
    s.frozen = true;
    EXPECT_EQ(LiveApi::TextAt(s, 3'000'000'000), "00:00:04,99");
    s.frozen = false;
    s.running = false;
    EXPECT_EQ(LiveApi::TextAt(s, 3'000'000'000), "00:00:04,99");
    EXPECT_EQ(LiveApi::ValueAt(s, 3'000'000'000), 5);
}

TEST(LiveApi, StateMessageCarriesWhatAPageDrawsFrom) {
    LiveSnapshot s = Running(5, 42);
    // The low byte is red and the high one blue, while the page's notation puts red first; the two
    // colours mirror each other, so a missing swap shows in both.
    s.digitColour = 0x0000ff;  // red in the store's byte order
    s.background = 0xff0000;
    s.format.hourDigits = 3;
    const QJsonObject m = LiveApi::StateMessage(s, 99);
    EXPECT_EQ(m.value("type").toString(), "state");
    EXPECT_EQ(m.value("now").toInteger(), 99);
    EXPECT_EQ(m.value("counter").toInteger(), 42);
    EXPECT_EQ(m.value("colour").toString(), "#ff0000");
    EXPECT_EQ(m.value("background").toString(), "#0000ff");
    EXPECT_EQ(m.value("format").toObject().value("hourDigits").toInt(), 3);
    EXPECT_EQ(m.value("laps").toArray().size(), 2);
    // Searches the whole serialised message, so a token field added at any depth would be noticed,
    // provided its name or value contains this word.
    EXPECT_FALSE(QJsonDocument(m).toJson().contains("token"));
}

TEST(LiveTokens, AreLongRandomAndComparedWhole) {
    std::set<QByteArray> seen;
    for (int i = 0; i < 100; ++i) {
        const QByteArray t = NewLiveToken();
        // 32 characters of 6 bits each are 24 bytes, a multiple of three, which is why base64
        // needs no padding sign.
        EXPECT_EQ(t.size(), 32);  // 192 bits in base64url
        EXPECT_EQ(t.count('='), 0);
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(SameLiveToken("abc", "abc"));
    EXPECT_FALSE(SameLiveToken("abd", "abc"));
    // A prefix and an extension of the token both fail, so the length counts too. Two empty tokens
    // are not the same either, which keeps an unset token from matching a missing one.
    EXPECT_FALSE(SameLiveToken("ab", "abc"));
    EXPECT_FALSE(SameLiveToken("abcd", "abc"));
    EXPECT_FALSE(SameLiveToken("", ""));
}

}  // namespace
}  // namespace temparix::test
