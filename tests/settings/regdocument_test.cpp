/*
 * Exercises RegDocument, the in-memory form of a registry export: Parse turns text into a
 * document, the Read and Write calls work on it by key path and value name, and Serialize turns it
 * back into text. Several tests run that circle twice and compare the two outputs, because the
 * first may differ from the input in line ends or digit case, while a second pass has to give the
 * same bytes. Key paths are given without a root and are looked up under HKEY_CURRENT_USER.
 */
#include <gtest/gtest.h>

#include "fakes/mutate.h"
#include "settings/regdocument.h"

namespace temparix {
namespace {

using Read = RegDocument::Read;

// Mixes values the program reads with content it must carry along unread: a comment, a line
// without syntax, another root, kinds such as hex(b). i6 has nine hex digits, one more than 32
// bits hold, and I2 is in capitals to test the name lookup.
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
    // A DWORD is read as a signed number, so ffffffff comes out as -1. It is stored as I2 and
    // found as i2.
    EXPECT_EQ(d, -1);
    EXPECT_EQ(hive->ReadString(key, "i10", s), Read::Ok);
    EXPECT_EQ(s, "C:\\laps \"final\".csv");
    EXPECT_EQ(hive->ReadBinary(key, "i59", b), Read::Ok);
    EXPECT_EQ(b.size(), 8u);
    EXPECT_EQ(hive->ReadString(key, "wide", s), Read::Ok);
    // hex(1) holds the string as UTF-16, low byte first: 48 00 is H, e4 00 is U+00E4, and the
    // closing 00 00 is left out of the result. The read returns UTF-8, where U+00E4 is C3 A4.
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
    // Content the parser cannot interpret has to come out as it went in, even the break and indent
    // of a continued hex line. What it does understand may be restated: FFFFFFFF becomes ffffffff,
    // while the name I2 stays in capitals.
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
    // i5 held a string and i1 a DWORD, so these two writes change the kind of an existing value,
    // and the reads below must find the new kind.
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
    // A negative number is written as its 32-bit two's complement: -2 is 2^32 - 2, or fffffffe.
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

// Ends inside an open section, so text appended to it becomes content of the key that the calls
// address as "K".
const std::string kHead = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n";

// Damage inside a section is no reason to refuse a file; an unknown first line or NUL bytes are.
// The NulBytes string needs its explicit length of 40: 37 characters up to and including the line
// break, the two NULs and the literal's own terminator. Without a length the constructor would
// stop at the first NUL and none would reach the parser.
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
    // Five values that cannot be used although their lines have a name: an open quote, no digits,
    // a g among the hex digits, bytes of one digit, and text after a complete number. The answer
    // must be WrongKind, since Missing would say the name is not there.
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

// What the program writes reads back as written whatever damaged text stands
// before it, the damaged text is kept, and a second save changes nothing.
struct DamageCase {
    const char* name;
    std::string before;  // file text after the key line
    std::string kept;    // must still be in what is written
};

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStoreTest, WrittenValuesOfEveryKindReadBackAfterIt) {
    const DamageCase& c = GetParam();
    // In a case such as ContinuationAtKeyEnd a dangling backslash is the last thing in key K, and
    // a value line written straight after it would be read as its continuation.
    auto hive = RegDocument::Parse(kHead + c.before);
    ASSERT_TRUE(hive);
    const std::vector<uint8_t> bytes{1, 2, 0xfe, 0xff};
    // The names written here occur in none of the damage texts, so a successful read can come from
    // these writes alone. The string contains characters that have a meaning in the syntax:
    // quotes, backslash, equals sign and brackets.
    ASSERT_TRUE(hive->WriteDword("K", "d", -7));
    ASSERT_TRUE(hive->WriteString("K", "s", "a \"q\" \\ = [x] \xC3\xA4"));
    ASSERT_TRUE(hive->WriteString("K", "lines", "one\r\ntwo"));
    ASSERT_TRUE(hive->WriteBinary("K", "b", bytes));
    ASSERT_TRUE(hive->WriteDword("Later", "d", 5));
    const std::string first = hive->Serialize();
    EXPECT_NE(first.find(c.kept), std::string::npos) << first;

    auto again = RegDocument::Parse(first);
    ASSERT_TRUE(again);
    int32_t d = 0;
    std::string s;
    std::vector<uint8_t> b;
    EXPECT_EQ(again->ReadDword("K", "d", d), Read::Ok);
    EXPECT_EQ(d, -7);
    EXPECT_EQ(again->ReadString("K", "s", s), Read::Ok);
    EXPECT_EQ(s, "a \"q\" \\ = [x] \xC3\xA4");
    EXPECT_EQ(again->ReadString("K", "lines", s), Read::Ok);
    EXPECT_EQ(s, "one\r\ntwo");
    EXPECT_EQ(again->ReadBinary("K", "b", b), Read::Ok);
    EXPECT_EQ(b, bytes);
    EXPECT_EQ(again->ReadDword("Later", "d", d), Read::Ok);
    EXPECT_EQ(again->Serialize(), first) << "the second save changes nothing";
}

// The expected text ends in a line break where the line's end matters: in ContinuationAtKeyEnd the
// backslash must still be the last character of its line. For StrayCarriageReturns, junk with
// three carriage returns has to come out as junk and a plain line feed.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"ContinuationIntoText", "\"x\"=hex(2):41,00,\\\nnot hex\n",
                   "\"x\"=hex(2):41,00,\\\n"},
        DamageCase{"ContinuationAtKeyEnd", "\"x\"=hex(2):41,00,\\\n", "\"x\"=hex(2):41,00,\\\n"},
        DamageCase{"ContinuationIntoKey",
                   "\"x\"=hex:41,\\\n[HKEY_CURRENT_USER\\Later]\n\"e\"=\"f\"\n", "\"e\"=\"f\""},
        DamageCase{"ContinuationIntoValue", "\"x\"=hex:41,\\\n\"y\"=dword:00000001\n",
                   "\"y\"=dword:00000001"},
        DamageCase{"ContinuationOverABlank", "\"x\"=hex:4g,\\\n\n42\n", "42\n"},
        DamageCase{"ContinuedTwice", "\"x\"=hex:41,\\\n 42,\\\n", " 42,\\\n"},
        DamageCase{"StrayCarriageReturns", "junk\r\r\r\n\"x\"=\"y\"\r\r\n", "junk\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegDocument, StrayCarriageReturnsCostNothingOnTheSecondSave) {
    // Runs of two to four carriage returns end a line without syntax, a malformed value and a good
    // one. y must still read as z, with no carriage return in its data.
    const std::string text = kHead + "junk\r\r\r\n\"x\"=hex:4g\r\r\n\"y\"=\"z\"\r\r\r\r\n";
    auto hive = RegDocument::Parse(text);
    ASSERT_TRUE(hive);
    const std::string first = hive->Serialize();
    EXPECT_EQ(RegDocument::Parse(first)->Serialize(), first);
    std::string y;
    EXPECT_EQ(hive->ReadString("K", "y", y), Read::Ok);
    EXPECT_EQ(y, "z");
}

// A user carries settings over from the other platform's registry editor.
struct EncodingCase {
    const char* name;
    std::string bytes;
};

std::string Utf16(std::string_view ascii, bool bigEndian) {
    // Widens each character to one 16-bit unit with a zero high byte, which works for code points
    // up to U+00FF. The byte order mark tells the reader the order: after FF FE the letter g is 67
    // 00, after FE FF it is 00 67.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        // "ü" stands for U+00FC in the ASCII template.
        const char unit = c == '~' ? '\xFC' : c;
        if (bigEndian) out.push_back('\0');
        out.push_back(unit);
        if (!bigEndian) out.push_back('\0');
    }
    return out;
}

// The ~ marks where U+00FC goes: unit 00FC in UTF-16, C3 BC in UTF-8, FC in the code page. The i59
// data runs over a line break, so joining continued lines is tested in every encoding.
const std::string kExport =
    "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex]\r\n"
    "\"Language\"=\"gr~n\"\r\n\"i1\"=dword:000000fa\r\n\"i59\"=hex:00,40,\\\r\n  e5,40\r\n";

class ExportEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ExportEncodingTest, ReadsTheExport) {
    auto hive = RegDocument::Parse(GetParam().bytes);
    ASSERT_TRUE(hive);
    std::string s;
    int32_t d = 0;
    std::vector<uint8_t> b;
    EXPECT_EQ(hive->ReadString("SOFTWARE\\Brandolimex", "Language", s), Read::Ok);
    EXPECT_EQ(s, "gr\xC3\xBCn");
    EXPECT_EQ(hive->ReadDword("SOFTWARE\\Brandolimex", "i1", d), Read::Ok);
    EXPECT_EQ(d, 250);
    EXPECT_EQ(hive->ReadBinary("SOFTWARE\\Brandolimex", "i59", b), Read::Ok);
    EXPECT_EQ(b, (std::vector<uint8_t>{0, 0x40, 0xe5, 0x40}));
    const std::string written = hive->Serialize();
    EXPECT_EQ(written.rfind("Windows Registry Editor Version 5.00\n", 0), 0u) << "written as UTF-8";
    EXPECT_NE(written.find("\"Language\"=\"gr\xC3\xBCn\""), std::string::npos);
}

std::string Replace(std::string s, std::string_view from, std::string_view to) {
    // Each round searches from the start again, so the loop ends only if "from" has at least one
    // character and "to" does not contain it.
    for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Export, ExportEncodingTest,
    ::testing::Values(
        EncodingCase{"Utf16LeWithBom", Utf16(kExport, false)},
        EncodingCase{"Utf16BeWithBom", Utf16(kExport, true)},
        EncodingCase{"Utf8WithBom", "\xEF\xBB\xBF" + Replace(kExport, "~", "\xC3\xBC")},
        EncodingCase{"Utf8", Replace(kExport, "~", "\xC3\xBC")},
        EncodingCase{"OldHeaderInTheCodePage",
                     Replace(Replace(kExport, "Windows Registry Editor Version 5.00", "REGEDIT4"),
                             "~", "\xFC")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegDocument, WhatTheSyntaxCannotHoldIsRefusedAndChangesNothing) {
    // A refused write must return false and leave the document as it was, including the DWORD
    // "keep" that two of the calls try to replace.
    RegDocument hive;
    ASSERT_TRUE(hive.WriteDword("K", "keep", 1));
    const std::string before = hive.Serialize();
    EXPECT_FALSE(hive.WriteDword("K", "", 1));
    EXPECT_FALSE(hive.WriteDword("K", "two\nlines", 1));
    EXPECT_FALSE(hive.WriteDword("", "x", 1));
    EXPECT_FALSE(hive.WriteBinary("K\r", "x", {1}));
    EXPECT_FALSE(hive.WriteString("K", "keep", std::string("nul\0inside", 10)));
    EXPECT_FALSE(hive.WriteString("K", "keep", "not utf-8 \xFF\n"));
    EXPECT_EQ(hive.Serialize(), before);
    // The same invalid byte was refused above together with a line break, which cannot stand in
    // quotes. On a single line the string is accepted and FF comes back unchanged.
    EXPECT_TRUE(hive.WriteString("K", "latin", "not utf-8 \xFF but one line"));
    std::string s;
    EXPECT_EQ(RegDocument::Parse(hive.Serialize())->ReadString("K", "latin", s), Read::Ok);
    EXPECT_EQ(s, "not utf-8 \xFF but one line");
}

// Mutated files never crash the reader, and what it writes it reads back unchanged.
TEST(RegDocument, MutatedFilesReadAndWriteBackStably) {
    const std::string valid =
        "Windows Registry Editor Version "
        "5.00\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix]\r\n"
        "\"i1\"=dword:000000fa\r\n\"i10\"=\"C:\\\\a "
        "\\\"b\\\"\"\r\n\"i59\"=hex:00,00,00,00,00,40,e5,40\r\n"
        "\"m\"=hex(7):41,00,\\\r\n  42,00\r\n\"w\"=hex(1):48,00,00,00\r\n";
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    // One generator serves all rounds, which makes each mutation depend on those before it.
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

// Values of the kinds the program does not read are kept as their bytes and
// read back the same, through the file.
TEST(RegDocumentRaw, OtherKindsGoThroughTheFileAsTheirBytes) {
    // The table also has a default value, named @ and here without bytes, and 300 bytes that make
    // a far longer line than the rest.
    const struct {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> bytes;
    } cases[] = {{"expand", 2, {0x25, 0, 0x41, 0, 0, 0}},
                 {"multi", 7, {0x61, 0, 0, 0, 0, 0}},
                 {"qword", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
                 {"@", 0x20, {}},
                 {"long", 3, std::vector<uint8_t>(300, 0xab)}};
    RegDocument doc;
    for (const auto& c : cases) ASSERT_TRUE(doc.WriteRaw("SOFTWARE\\X", c.name, c.type, c.bytes));
    const auto back = RegDocument::Parse(doc.Serialize());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->keys().size(), 1u);
    size_t found = 0;
    for (const RegDocument::Entry& e : back->keys()[0].entries) {
        uint32_t type = 0;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(RegDocument::RawValue(e, type, bytes)) << e.text;
        for (const auto& c : cases)
            if (e.name == c.name) {
                EXPECT_EQ(type, c.type) << c.name;
                EXPECT_EQ(bytes, c.bytes) << c.name;
                ++found;
            }
    }
    // Without this count a value lost on the way would go unnoticed, because the loop looks only
    // at entries that are there.
    EXPECT_EQ(found, std::size(cases));
}

}  // namespace
}  // namespace temparix
