/*
 * Checks how a Settings record travels to and from a RegDocument held in memory, driven by the
 * field table that SettingFields returns. Loading is a chain: values are taken one after another,
 * and the first one that is missing or of the wrong kind ends it, except that a missing string
 * reads as empty. The Live values stand outside the chain and the window geometry is corrected
 * against the screen. Changed() supplies a record to save, a test then damages the store, and
 * LoadedUpTo() compares field by field to find where the load stopped.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <functional>

#include "settings/settings.h"

namespace temparix {
namespace {

constexpr ScreenSize kScreen{1920, 1080};
const std::string kBase = kBaseKey;

// A record with every value changed from its default, in a window that fits the screen.
Settings Changed() {
    // Walks the table and sets each field through the member pointer that belongs to its kind;
    // s.*f.dword means s.*(f.dword), as the dot binds tighter. A DWORD gets 100 plus its table
    // index, so no two share a value and a mix-up of fields shows. Strings include their own name,
    // for the same reason, and characters that need escaping.
    Settings s;
    size_t count = 0;
    const SettingField* fields = SettingFields(count);
    int n = 0;
    for (size_t i = 0; i < count; ++i, ++n) {
        const SettingField& f = fields[i];
        switch (f.kind) {
            case SettingKind::Dword:
                s.*f.dword = 100 + n;
                break;
            case SettingKind::Flag:
                s.*f.flag = !(s.*f.flag);
                break;
            case SettingKind::String:
                s.*f.text = std::string("value \"") + f.name + "\" \\ ä";
                break;
            case SettingKind::Double:
                s.*f.real = 45123.75;
                break;
        }
    }
    // Replaces the numbers the loop gave the geometry. A load corrects a window that does not suit
    // the screen, and the tests need these four to come back unchanged.
    s.windowHeight = 300;
    s.windowWidth = 900;
    s.windowTop = 10;
    s.windowLeft = 20;
    return s;
}

TEST(Settings, TableHoldsEveryValueOnceWithItsDefaults) {
    size_t count = 0;
    const SettingField* fields = SettingFields(count);
    std::set<std::string> names, codeNames;
    for (size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(names.insert(fields[i].name).second) << fields[i].name << " twice";
        EXPECT_TRUE(codeNames.insert(fields[i].field).second) << fields[i].field << " twice";
    }
    EXPECT_STREQ(fields[0].name, "i1");
    // Eight from the end, so seven entries follow i105. A field added to the table's end shifts
    // this position and the last name checked below.
    EXPECT_STREQ(fields[count - 8].name, "i105");
    EXPECT_STREQ(fields[count - 1].name, "StationOf");
    EXPECT_EQ(FindSettingField("i86"), nullptr);
    EXPECT_EQ(FindSettingField("i59")->kind, SettingKind::Double);
    Settings d;
    EXPECT_EQ(d.digitColour, 65280);
    EXPECT_EQ(d.blinkColour, 255);
    EXPECT_EQ(d.skin, 4);
    EXPECT_EQ(d.hourDigits, 2);
    EXPECT_TRUE(d.showTenths && d.showHundredths && !d.showThousandths && d.countUp &&
                d.serialOutputRising);
    EXPECT_EQ(d.liveView, 0);
    EXPECT_EQ(d.livePort, 4010);
}

TEST(Settings, SaveThenLoadKeepsEveryValue) {
    RegDocument hive;
    const Settings saved = Changed();
    SaveSettings(hive, ProfileKeyPath("7"), saved);

    Settings loaded;
    LoadResult r = LoadSettings(hive, ProfileKeyPath("7"), loaded, kScreen);
    EXPECT_FALSE(r.usedBaseKey);
    // A complete load counts every value of the chain and nothing else; Live values are not in
    // this number, as the case that stores them alone shows with a count of 0.
    EXPECT_EQ(r.valuesRead, static_cast<int>(ChainedSettingCount()));
    EXPECT_TRUE(r.faceColoursRead);
    EXPECT_EQ(loaded, saved);
    EXPECT_TRUE(hive.HasKey("SOFTWARE\\Brandolimex\\Temparix7"));

    // Yes/no values are stored as 0 and 1 and read any non-zero value as yes.
    int32_t v = 0;
    hive.ReadDword(ProfileKeyPath("7"), "i11", v);
    EXPECT_EQ(v, saved.countUp ? 1 : 0);
    hive.WriteDword(ProfileKeyPath("7"), "i19", 42);
    LoadSettings(hive, ProfileKeyPath("7"), loaded, kScreen);
    EXPECT_TRUE(loaded.stayOnTop);
}

TEST(Settings, SaveWritesInTableOrder) {
    RegDocument hive;
    SaveSettings(hive, kBase, Settings{});
    const std::string text = hive.Serialize();
    // The save order differs from the load order: i48a is written between i47 and i49 but read
    // after i101. The quotes in the search text keep "i48a" from matching part of another name.
    size_t i47 = text.find("\"i47\""), i48a = text.find("\"i48a\""), i49 = text.find("\"i49\"");
    EXPECT_LT(i47, i48a);
    EXPECT_LT(i48a, i49);
    EXPECT_NE(text.find("\"i59\"=hex:00,00,00,00,00,00,00,00"), std::string::npos);
}

struct LoadCase {
    const char* name;
    std::function<void(RegDocument&)> change;  // applied to a fully saved base key
    std::function<void(const Settings& loaded, const Settings& saved, const LoadResult&)> check;
};

class LoadRulesTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadRulesTest, FollowsTheLoadRules) {
    const LoadCase& c = GetParam();
    RegDocument hive;
    const Settings saved = Changed();
    SaveSettings(hive, kBase, saved);
    c.change(hive);
    // The record starts with defaults, so a field the load does not reach still has its default.
    // The checks use this to tell loaded values from those left alone.
    Settings loaded;
    LoadResult r = LoadSettings(hive, kBase, loaded, kScreen);
    c.check(loaded, saved, r);
}

// Values from `first` up to (not including) `stop` in load order came from the store.
bool LoadedUpTo(const Settings& loaded, const Settings& saved, const char* stop) {
    // Expects saved values before the stop and defaults from the stop itself onward. A stop that
    // names no field never sets "reached", so the whole chain must have loaded. A mismatch is
    // recorded with ADD_FAILURE, which is why callers can ignore the return value.
    const Settings defaults;
    bool reached = false;
    size_t count = 0;
    const SettingField* fields = SettingFields(count);
    auto same = [](const Settings& a, const Settings& b, const SettingField& f) {
        return SameSettingValue(f, a, b);
    };
    // Load order: save order with i48a..stopHundredths after i101.
    std::vector<const SettingField*> order, late;
    for (size_t i = 0; i < count; ++i) {
        std::string n = fields[i].name;
        // Picks i48a to i48d by their length of four; a plain i48 would not match. They are held
        // back until i101 comes by, which works because the table lists them before it.
        if (n.size() == 4 && n.rfind("i48", 0) == 0) {
            late.push_back(&fields[i]);
            continue;
        }
        order.push_back(&fields[i]);
        if (n == "i101") order.insert(order.end(), late.begin(), late.end());
    }
    for (const SettingField* f : order) {
        if (std::string(f->name).rfind("Live", 0) == 0) continue;  // read on their own
        if (std::string(f->name) == stop) reached = true;
        // Two-character names below "i5" are i1 to i4. The load may replace these with sizes and
        // positions of its own, so neither the saved value nor the default can be expected in
        // general.
        if (std::string(f->name).size() == 2 && std::string(f->name) < "i5") continue;  // geometry
        const Settings& expected = reached ? defaults : saved;
        if (!same(loaded, expected, *f)) {
            ADD_FAILURE() << f->name << (reached ? " should keep its default" : " should load");
            return false;
        }
    }
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LoadRulesTest,
    ::testing::Values(LoadCase{"EmptyStoreGivesDefaultsCentred",
                               [](RegDocument& h) { h.DeleteKey(kBaseKey); },
                               [](const Settings& l, const Settings&, const LoadResult& r) {
                                   // The default window of 250 by 780 is centred on the screen:
                                   // (1080 - 250) / 2 = 415 from the top and (1920 - 780) / 2 =
                                   // 570 from the left.
                                   EXPECT_EQ(l, (Settings{250, 780, 415, 570}));
                                   EXPECT_EQ(r.valuesRead, 0);
                               }},
                      LoadCase{"LiveValuesAreReadOnTheirOwn",
                               [](RegDocument& h) {
                                   // A tool set only the live view's values.
                                   h.DeleteKey(kBaseKey);
                                   h.WriteDword(kBaseKey, "LiveView", 1);
                                   h.WriteDword(kBaseKey, "LivePort", 8080);
                                   h.WriteString(kBaseKey, "LiveViewToken", "abc");
                                   h.WriteString(kBaseKey, "LiveAddress", "127.0.0.1");
                                   h.WriteString(kBaseKey, "LiveControlToken", "");
                               },
                               [](const Settings& l, const Settings&, const LoadResult& r) {
                                   EXPECT_EQ(r.valuesRead, 0) << "the chain stops at i1";
                                   EXPECT_EQ(l.liveView, 1);
                                   EXPECT_EQ(l.livePort, 8080);
                                   EXPECT_EQ(l.liveAddress, "127.0.0.1");
                                   EXPECT_EQ(l.liveViewToken, "abc");
                                   EXPECT_EQ(l.liveControlToken, "");
                               }},
                      LoadCase{"LiveValueOfAnotherKindKeepsItsDefault",
                               [](RegDocument& h) {
                                   h.WriteString(kBaseKey, "LivePort", "80");
                                   h.WriteDword(kBaseKey, "LiveViewToken", 5);
                               },
                               [](const Settings& l, const Settings& s, const LoadResult&) {
                                   // A Live value of the wrong kind costs only itself: LiveView
                                   // still loads, and the last check finds the chain complete.
                                   EXPECT_EQ(l.livePort, 4010);
                                   EXPECT_EQ(l.liveViewToken, Settings().liveViewToken);
                                   EXPECT_EQ(l.liveView, s.liveView);
                                   LoadedUpTo(l, s, "");
                               }},
                      LoadCase{"MissingValueStopsTheLoadThere",
                               [](RegDocument& h) { h.DeleteValue(kBaseKey, "i60"); },
                               [](const Settings& l, const Settings& s, const LoadResult&) {
                                   LoadedUpTo(l, s, "i60");
                                   EXPECT_EQ(l.stopHours, 0)
                                       << "read after i101, so it keeps its default";
                               }},
                      LoadCase{"OlderStoreWithoutTheLastEightValues",
                               [](RegDocument& h) {
                                   for (const char* n : {"i48a", "i48b", "i48c", "i48d", "i102",
                                                         "i103", "i104", "i105"})
                                       h.DeleteValue(kBaseKey, n);
                               },
                               [](const Settings& l, const Settings& s, const LoadResult&) {
                                   // The eight deleted values are the ones read right after i101,
                                   // so the load stops at i48a, the first of them, with everything
                                   // before it taken.
                                   LoadedUpTo(l, s, "i48a");
                                   EXPECT_EQ(l.sheetAtStop, s.sheetAtStop);
                               }},
                      LoadCase{"MissingStringReadsEmptyAndTheLoadGoesOn",
                               [](RegDocument& h) { h.DeleteValue(kBaseKey, "i16"); },
                               [](const Settings& l, const Settings& s, const LoadResult& r) {
                                   EXPECT_EQ(l.actionSound, "");
                                   EXPECT_EQ(l.sheetNewLineAfterStop, s.sheetNewLineAfterStop);
                                   // The missing string counts as read, so the total is the same
                                   // as for a complete store.
                                   EXPECT_EQ(r.valuesRead, static_cast<int>(ChainedSettingCount()));
                               }},
                      LoadCase{"MistypedValueStopsTheLoadButKeepsTheGeometry",
                               [](RegDocument& h) { h.WriteString(kBaseKey, "i5", "green"); },
                               [](const Settings& l, const Settings& s, const LoadResult& r) {
                                   // i1 to i4 are read before i5 and keep their stored values. The
                                   // face colours come after it, so their flag stays false.
                                   LoadedUpTo(l, s, "i5");
                                   EXPECT_EQ(l.windowHeight, 300);
                                   EXPECT_EQ(l.windowLeft, 20);
                                   EXPECT_FALSE(r.faceColoursRead);
                               }},
                      LoadCase{"StringStoredAsDwordStopsTheLoad",
                               [](RegDocument& h) { h.WriteDword(kBaseKey, "i32", 7); },
                               [](const Settings& l, const Settings& s, const LoadResult&) {
                                   // A string that is missing reads as empty, but one stored as
                                   // another kind ends the load like a mistyped number.
                                   LoadedUpTo(l, s, "i32");
                               }},
                      LoadCase{"DateOfAnotherLengthStopsTheLoad",
                               [](RegDocument& h) {
                                   h.WriteBinary(kBaseKey, "i59", {1, 2, 3, 4, 5, 6, 7});
                               },
                               [](const Settings& l, const Settings& s, const LoadResult&) {
                                   // A date is stored as the 8 bytes of a double, so 7 bytes
                                   // cannot be one and count as a wrong kind.
                                   LoadedUpTo(l, s, "i59");
                               }},
                      LoadCase{"GeometryOutOfTheScreen",
                               [](RegDocument& h) {
                                   h.WriteDword(kBaseKey, "i1", 19);
                                   h.WriteDword(kBaseKey, "i2", 30);
                                   h.WriteDword(kBaseKey, "i3", 5000);
                                   h.WriteDword(kBaseKey, "i4", -5);
                               },
                               [](const Settings& l, const Settings&, const LoadResult&) {
                                   // A height of 19 and a width of 30 are too small and become 200
                                   // and 400. Top 5000 and left -5 lie off the screen, so the
                                   // window is centred using the corrected size: 440 from the top
                                   // and 760 from the left.
                                   EXPECT_EQ(l.windowHeight, 200);
                                   EXPECT_EQ(l.windowWidth, 400);
                                   EXPECT_EQ(l.windowTop, (1080 - 200) / 2);
                                   EXPECT_EQ(l.windowLeft, (1920 - 400) / 2);
                               }},
                      LoadCase{"GeometryLargerThanTheScreen",
                               [](RegDocument& h) {
                                   h.WriteDword(kBaseKey, "i1", 1081);
                                   h.WriteDword(kBaseKey, "i2", 1920);
                               },
                               [](const Settings& l, const Settings&, const LoadResult&) {
                                   // 1081 is one more than the screen height and is replaced,
                                   // while a width of exactly 1920 still fits and stays.
                                   EXPECT_EQ(l.windowHeight, 200);
                                   EXPECT_EQ(l.windowWidth, 1920);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, ProfileWithoutI1LoadsTheBaseKeyAndSavesToItsOwn) {
    RegDocument hive;
    const Settings base = Changed();
    SaveSettings(hive, kBase, base);
    hive.CreateKey(ProfileKeyPath("3"));
    hive.WriteDword(ProfileKeyPath("3"), "i5", 1);  // a key with values, but no i1

    Settings loaded;
    LoadResult r = LoadSettings(hive, ProfileKeyPath("3"), loaded, kScreen);
    // The presence of i1 decides which key is loaded. Without it the whole record comes from the
    // base key, so the profile's own i5 of 1 is ignored. Saving writes i1 too, which is why the
    // second load no longer falls back.
    EXPECT_TRUE(r.usedBaseKey);
    EXPECT_EQ(loaded.digitColour, base.digitColour);
    EXPECT_EQ(loaded.lapFileName, base.lapFileName);

    SaveSettings(hive, ProfileKeyPath("3"), loaded);
    Settings again;
    EXPECT_FALSE(LoadSettings(hive, ProfileKeyPath("3"), again, kScreen).usedBaseKey);
    EXPECT_EQ(again, loaded);
}

TEST(Settings, LoadOnAProfileSwitchKeepsThePreviousValuesPastAFailure) {
    RegDocument hive;
    SaveSettings(hive, ProfileKeyPath("2"), Settings{});
    hive.DeleteValue(ProfileKeyPath("2"), "i70");
    Settings current = Changed();
    // The load writes into the record it is given and does not reset it first. Fields before i70
    // take the profile's values, and those after it keep what the caller had, so a caller who
    // wants defaults there must pass a fresh Settings.
    LoadSettings(hive, ProfileKeyPath("2"), current, kScreen);
    EXPECT_EQ(current.actionMode, 1) << "read before i70";
    EXPECT_EQ(current.hourDigits, Changed().hourDigits) << "kept from the previous profile";
    EXPECT_EQ(current.sheetNewLineAfterStop, Changed().sheetNewLineAfterStop);
}

TEST(Settings, LanguageDefaultsToGermanAndComparesExactly) {
    RegDocument hive;
    EXPECT_EQ(LoadLanguage(hive), "deutsch");
    hive.WriteString(kVendorKey, "Language", "");
    EXPECT_EQ(LoadLanguage(hive), "deutsch");
    hive.WriteString(kVendorKey, "Language", "Deutsch");
    EXPECT_EQ(LoadLanguage(hive), "Deutsch");
    hive.WriteDword(kVendorKey, "Language", 1);
    // A value of the wrong kind gives the same default as a missing one. A stored text comes back
    // with its case unchanged, as "Deutsch" above.
    EXPECT_EQ(LoadLanguage(hive), "deutsch");
}

TEST(Settings, ProfileKeyPathAppendsTheNumberDirectly) {
    EXPECT_EQ(ProfileKeyPath(""), "SOFTWARE\\Brandolimex\\Temparix");
    // No separator goes before the number, so a profile's key is a sibling of the base key and not
    // a subkey of it.
    EXPECT_EQ(ProfileKeyPath("3"), "SOFTWARE\\Brandolimex\\Temparix3");
}

}  // namespace
}  // namespace temparix
