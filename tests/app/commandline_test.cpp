/*
 * Checks how ParseCommandLine turns an argument list into flags and a profile suffix. One table
 * feeds whole lists through a parameterised test, the other feeds single arguments for the
 * automation switches. Both compare several fields of the result, so a switch that is also taken
 * for something else shows up.
 */
#include <gtest/gtest.h>

#include "app/commandline.h"

namespace temparix {
namespace {

struct LineCase {
    std::vector<std::string> arguments;
    bool registerOnly;
    bool logging;
    const char* profile;
    // Last and defaulted, so that rows without -restore can leave it out.
    bool restore = false;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsSwitchesAndTheLastProfileNumber) {
    const LineCase& c = GetParam();
    CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.registerOnly, c.registerOnly);
    EXPECT_EQ(line.logging, c.logging);
    EXPECT_EQ(line.profileSuffix, c.profile);
    EXPECT_EQ(line.restore, c.restore);
}

// The suffix comes from the text after an argument's first character, whatever that character is:
// x12345678901234 gives 1234567890, cut to ten digits. The twenty nines give ten nines, so the cut
// comes before the conversion, which would overflow on the full text. Leading zeros go (-004 gives
// 4), and --4 leaves -4, which is not positive and picks nothing.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(LineCase{{}, false, false, ""}, LineCase{{"-register"}, true, false, ""},
                      LineCase{{"-log", "-5"}, false, true, "5"},
                      LineCase{{"-log"}, false, true, ""},
                      LineCase{{"-restore", "-4"}, false, false, "4", true},
                      LineCase{{"-RESTORE"}, false, false, ""},
                      LineCase{{"-2", "-7"}, false, false, "7"},
                      LineCase{{"-7", "-0"}, false, false, "7"},  // 0 picks nothing
                      LineCase{{"/3"}, false, false, "3"}, LineCase{{"-0"}, false, false, ""},
                      LineCase{{"-abc"}, false, false, ""}, LineCase{{"-hide"}, false, false, ""},
                      LineCase{{"-LOG"}, false, false, ""},  // compared exactly
                      LineCase{{"-3x"}, false, false, "3"},
                      LineCase{{"- 4"}, false, false, "4"},  // atol skips blanks
                      LineCase{{"--4"}, false, false, ""}, LineCase{{"-+4"}, false, false, "4"},
                      LineCase{{""}, false, false, ""}, LineCase{{"-"}, false, false, ""},
                      LineCase{{"-004"}, false, false, "4"},
                      LineCase{{"-99999999999999999999"}, false, false, "9999999999"},
                      LineCase{{"x12345678901234"}, false, false, "1234567890"},
                      LineCase{{"-\xC3\xA4\xE2\x82\xAC"}, false, false, ""},
                      LineCase{{"-register", "-log", "-9"}, true, true, "9"}));

TEST(CommandLine, AutomationSwitchesTakeEitherPrefixAndAnyCase) {
    struct Case {
        std::string argument;
        bool reg, unreg, automation, embedding;
    };
    // One prefix character is taken off and the rest must match as a whole: a second dash, a
    // trailing X or a missing prefix leaves the four flags false.
    for (const Case& c : std::vector<Case>{{"/REGSERVER", true, false, false, false},
                                           {"-RegServer", true, false, false, false},
                                           {"/unregserver", false, true, false, false},
                                           {"-Automation", false, false, true, false},
                                           {"/EMBEDDING", false, false, false, true},
                                           {"REGSERVER", false, false, false, false},
                                           {"--REGSERVER", false, false, false, false},
                                           {"/REGSERVERX", false, false, false, false},
                                           {"/", false, false, false, false}}) {
        CommandLine line = ParseCommandLine({c.argument});
        EXPECT_EQ(line.regServer, c.reg) << c.argument;
        EXPECT_EQ(line.unregServer, c.unreg) << c.argument;
        EXPECT_EQ(line.automation, c.automation) << c.argument;
        EXPECT_EQ(line.embedding, c.embedding) << c.argument;
        // The switches must not be read as a profile number as well.
        EXPECT_EQ(line.profileSuffix, "") << c.argument;
    }
}

}  // namespace
}  // namespace temparix
