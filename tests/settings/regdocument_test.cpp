#include <gtest/gtest.h>

#include "fakes/mutate.h"
#include "settings/regdocument.h"

namespace temparix {
namespace {

using Read = RegDocument::Read;

const char* const kHandWritten =
    "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; exported by hand\r\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex]\r\n"
    "\"Language\"=\"english\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix]\r\n"
    "\"i1\"=dword:000000fa\r\n"
    "\"I2\"=dword:FFFFFFFF\r\n"
    "\"i10\"=\"C:\\\\laps \\\"final\\\".csv\"\r\n"
    "\"i59\"=hex:00,00,00,00,00,40,e5,40\r\n"
    "\"i5\"=\"green\"\r\n"
    "\"i6\"=dword:1ffffffff\r\n"
    "\"multi\"=hex(7):41,00,00,00,\\\r\n"
    "  42,00,00,00,00,00\r\n"
    "\"wide\"=hex(1):48,00,e4,00,00,00\r\n"
    "@=\"default\"\r\n"
    "this line means nothing\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
    "\"x\"=dword:00000001\r\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\Unknown\\Tool]\r\n"
    "\"opaque\"=hex(b):01,02,03,04,05,06,07,08\r\n";

TEST(RegDocument, ReadsTheThreeKindsAndTellsMissingFromWrongKind) {
    auto hive = RegDocument::Parse(kHandWritten);
    ASSERT_TRUE(hive);
    const std::string key = "Software\\brandolimex\\TEMPARIX";  // case does not matter
    int32_t d = 0;
    std::string s;
    std::vector<uint8_t> b;
    EXPECT_EQ(hive->ReadDword(key, "i1", d), Read::Ok);
    EXPECT_EQ(d, 250);
    EXPECT_EQ(hive->ReadDword(key, "i2", d), Read::Ok);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(hive->ReadString(key, "i10", s), Read::Ok);
    EXPECT_EQ(s, "C:\\laps \"final\".csv");
    EXPECT_EQ(hive->ReadBinary(key, "i59", b), Read::Ok);
    EXPECT_EQ(b.size(), 8u);
    EXPECT_EQ(hive->ReadString(key, "wide", s), Read::Ok);
    EXPECT_EQ(s, "H\xC3\xA4");

    EXPECT_EQ(hive->ReadDword(key, "i5", d), Read::WrongKind);  // a string
    EXPECT_EQ(hive->ReadDword(key, "i6", d), Read::WrongKind);  // out of range
    EXPECT_EQ(hive->ReadString(key, "multi", s), Read::WrongKind);
    EXPECT_EQ(hive->ReadString(key, "i10", s), Read::Ok);
    EXPECT_EQ(hive->ReadDword(key, "i7", d), Read::Missing);
    EXPECT_EQ(hive->ReadDword("SOFTWARE\\Nowhere", "i1", d), Read::Missing);
    EXPECT_FALSE(hive->HasKey("SOFTWARE\\Other"));  // that one is under another root
}

TEST(RegDocument, RoundTripKeepsEveryValueKindAndUnknownContent) {
    auto hive = RegDocument::Parse(kHandWritten);
    ASSERT_TRUE(hive);
    const std::string text = hive->Serialize();
    for (const char* kept :
         {"; exported by hand", "\"multi\"=hex(7):41,00,00,00,\\", "  42,00,00,00,00,00",
          "this line means nothing", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]",
          "\"opaque\"=hex(b):01,02,03,04,05,06,07,08", "\"i6\"=dword:1ffffffff", "@=\"default\"",
          "\"i10\"=\"C:\\\\laps \\\"final\\\".csv\"", "\"I2\"=dword:ffffffff"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;

    auto again = RegDocument::Parse(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Serialize(), text);
}

TEST(RegDocument, WritingReplacesAValueOfAnyKindAndCreatesKeys) {
    auto hive = RegDocument::Parse(kHandWritten);
    ASSERT_TRUE(hive);
    const std::string key = "SOFTWARE\\Brandolimex\\Temparix";
    hive->WriteDword(key, "i5", 65280);
    hive->WriteString(key, "i1", "line one\nline two");  // cannot stand in quotes
    hive->WriteBinary("SOFTWARE\\Brandolimex\\Temparix3", "i59", {1, 2, 3, 4, 5, 6, 7, 8});
    hive->WriteDword(key, "neg", -2);

    auto again = RegDocument::Parse(hive->Serialize());
    ASSERT_TRUE(again);
    int32_t d = 0;
    std::string s;
    std::vector<uint8_t> b;
    EXPECT_EQ(again->ReadDword(key, "i5", d), Read::Ok);
    EXPECT_EQ(d, 65280);
    EXPECT_EQ(again->ReadString(key, "i1", s), Read::Ok);
    EXPECT_EQ(s, "line one\nline two");
    EXPECT_EQ(again->ReadBinary("SOFTWARE\\Brandolimex\\Temparix3", "i59", b), Read::Ok);
    EXPECT_EQ(b, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(again->ReadDword(key, "neg", d), Read::Ok);
    EXPECT_EQ(d, -2);
    EXPECT_NE(hive->Serialize().find("\"neg\"=dword:fffffffe"), std::string::npos);
}

struct ParseCase {
    const char* name;
    std::string text;
    bool parses;
};

class RegParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RegParseTest, NeverCrashesAndRejectsOnlyWhatIsNoExport) {
    const ParseCase& c = GetParam();
    auto hive = RegDocument::Parse(c.text);
    EXPECT_EQ(hive.has_value(), c.parses);
    if (hive) {
        EXPECT_TRUE(RegDocument::Parse(hive->Serialize()).has_value());
    }
}

const std::string kHead = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n";

INSTANTIATE_TEST_SUITE_P(
    Bad, RegParseTest,
    ::testing::Values(
        ParseCase{"Empty", "", true}, ParseCase{"Blank", "\n \r\n", true},
        ParseCase{"Garbage", "PK\x03\x04 not a registry export", false},
        ParseCase{"NulBytes", std::string("Windows Registry Editor Version 5.00\n\0\0", 40), false},
        ParseCase{"Old", "REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"b\"\n", true},
        ParseCase{"TruncatedString", kHead + "\"i10\"=\"abc", true},
        ParseCase{"TruncatedName", kHead + "\"i1", true},
        ParseCase{"TruncatedDword", kHead + "\"i1\"=dwo", true},
        ParseCase{"TruncatedHex", kHead + "\"i59\"=hex:00,0", true},
        ParseCase{"DanglingContinuation", kHead + "\"i59\"=hex:00,\\", true},
        ParseCase{"UnclosedKey", kHead + "[HKEY_CURRENT_USER\\K", true},
        ParseCase{"ValueBeforeKey", "REGEDIT4\n\"a\"=dword:1\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegDocument, MalformedValuesReadAsWrongKind) {
    auto hive = RegDocument::Parse(kHead +
                                   "\"a\"=\"abc\n\"b\"=dword:\n\"c\"=dword:0000001g\n"
                                   "\"d\"=hex:0,1\n\"e\"=dword:00000001 trailing\n");
    ASSERT_TRUE(hive);
    int32_t d;
    std::string s;
    std::vector<uint8_t> b;
    EXPECT_EQ(hive->ReadString("K", "a", s), Read::WrongKind);
    EXPECT_EQ(hive->ReadDword("K", "b", d), Read::WrongKind);
    EXPECT_EQ(hive->ReadDword("K", "c", d), Read::WrongKind);
    EXPECT_EQ(hive->ReadBinary("K", "d", b), Read::WrongKind);
    EXPECT_EQ(hive->ReadDword("K", "e", d), Read::WrongKind);
}

// Mutated files never crash the reader, and what it writes it reads back unchanged.
TEST(RegDocument, MutatedFilesReadAndWriteBackStably) {
    const std::string valid =
        "Windows Registry Editor Version "
        "5.00\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix]\r\n"
        "\"i1\"=dword:000000fa\r\n\"i10\"=\"C:\\\\a "
        "\\\"b\\\"\"\r\n\"i59\"=hex:00,00,00,00,00,40,e5,40\r\n"
        "\"m\"=hex(7):41,00,\\\r\n  42,00\r\n\"w\"=hex(1):48,00,00,00\r\n";
    std::mt19937 random(20261215);
    using test::Mutate;
    for (int i = 0; i < 3000; ++i) {
        auto hive = RegDocument::Parse(Mutate(valid, random));
        if (!hive) continue;
        auto again = RegDocument::Parse(hive->Serialize());
        ASSERT_TRUE(again) << "what we write, we read";
        EXPECT_EQ(again->Serialize(), hive->Serialize());
    }
}

}  // namespace
}  // namespace temparix
