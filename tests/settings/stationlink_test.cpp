// The control link a station is set to follow, typed or pasted.

#include <gtest/gtest.h>

#include "settings/stationlink.h"

namespace temparix {
namespace {

// Each row with a host must parse to that host and port, and each row without one must fail with
// its own reason. The last lines take blank input, which fails too but leaves no reason.
TEST(StationLinkTest, TakesTheLiveLinkAndSaysWhatIsWrongWithOthers) {
    struct Case {
        const char* text;
        const char* host;  // nullptr: refused
        uint16_t port;
        const char* why;  // the reason's start when refused
    };
    // The port rows sit just outside the range at both ends, 0 and 65536. The padded row shows
    // that blanks and a newline around a pasted link are dropped.
    const Case cases[] = {
        {"http://10.0.0.2:4010/?token=Ab-9_x", "10.0.0.2", 4010, ""},
        {"  http://ziel.local:80/?token=t\n", "ziel.local", 80, ""},
        {"http://[fd00::1]:4010/?token=t", "fd00::1", 4010, ""},
        {"https://10.0.0.2:4010/?token=t", nullptr, 0, "the link begins with http://"},
        {"http://10.0.0.2/?token=t", nullptr, 0, "the link names no port"},
        {"http://10.0.0.2:0/?token=t", nullptr, 0, "the port is 1 to 65535"},
        {"http://10.0.0.2:65536/?token=t", nullptr, 0, "the port is 1 to 65535"},
        {"http://10.0.0.2:4010/", nullptr, 0, "the link carries the control token"},
        {"http://10.0.0.2:4010/?token=", nullptr, 0, "the link carries the control token"},
        {"http://10.0.0.2:4010/?token=a&b", nullptr, 0, "the token holds letters"},
        {"http://user@host:4010/?token=t", nullptr, 0, "the host is a name or an address"},
        {"http://:4010/?token=t", nullptr, 0, "the link names no host"},
        {"http://[fd00::1:4010/?token=t", nullptr, 0, "an IPv6 address ends with ]"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto link = ParseStationLink(c.text, &why);
        if (c.host) {
            ASSERT_TRUE(link) << c.text << ": " << why;
            EXPECT_EQ(link->host, c.host);
            EXPECT_EQ(link->port, c.port);
            // The host is held without its brackets, so fd00::1 only survives this round trip if
            // the written text can still be split into host and port.
            EXPECT_EQ(ParseStationLink(StationLinkText(*link))->host, c.host)
                << "kept and read back";
        } else {
            EXPECT_FALSE(link) << c.text;
            // Searching backwards from position 0 can only match at the start, so 0 means the
            // reason begins with the expected words.
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.text << ": " << why;
        }
    }
    // The old text must be gone afterwards, so that a caller can tell blank input from a bad link
    // by the empty reason.
    std::string why = "old";
    EXPECT_FALSE(ParseStationLink("   ", &why));
    EXPECT_EQ(why, "") << "empty: not a station, and nothing is wrong";
}

}  // namespace
}  // namespace temparix
