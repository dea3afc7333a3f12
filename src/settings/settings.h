#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/regdocument.h"

namespace temparix {

// Every stored setting in the order SaveSettings writes it and LoadSettings
// reads it: X(field, stored name, kind, default). The live view's values
// (LiveView ...) come last and are read each on its own, so a tool that sets
// only them in a profile's key is heard. The field is the name the
// code uses; the stored name ("i5") is the value's name in the store and
// stays as it is, since stored files, the automation object and outside
// tools name it. Kinds: DWORD (int32), FLAG (yes/no, stored 0/1, any non-zero
// reads as yes), STRING, DOUBLE (8-byte little-endian binary).
#define TEMPARIX_SETTINGS(X)                          \
    X(windowHeight, i1, DWORD, 250)                   \
    X(windowWidth, i2, DWORD, 780)                    \
    X(windowTop, i3, DWORD, 0)                        \
    X(windowLeft, i4, DWORD, 0)                       \
    X(digitColour, i5, DWORD, 65280)                  \
    X(faceBackground, i6, DWORD, 0)                   \
    X(blinkColour, i6a, DWORD, 255)                   \
    X(showTenths, i7, FLAG, true)                     \
    X(showHundredths, i8, FLAG, true)                 \
    X(showThousandths, i9, FLAG, false)               \
    X(lapFileName, i10, STRING, "")                   \
    X(countUp, i11, FLAG, true)                       \
    X(presetHours, i12, DWORD, 0)                     \
    X(presetMinutes, i13, DWORD, 0)                   \
    X(presetSeconds, i14, DWORD, 0)                   \
    X(presetHundredths, i15, DWORD, 0)                \
    X(actionSound, i16, STRING, "")                   \
    X(actionProgram, i17, STRING, "")                 \
    X(actionMessage, i18, FLAG, false)                \
    X(stayOnTop, i19, FLAG, false)                    \
    X(startStopHotkey, i20, DWORD, 0)                 \
    X(startStopHotkeyModifiers, i21, DWORD, 0)        \
    X(resetHotkey, i22, DWORD, 0)                     \
    X(resetHotkeyModifiers, i23, DWORD, 0)            \
    X(transparencyHotkey, i22t, DWORD, 0)             \
    X(transparencyHotkeyModifiers, i23t, DWORD, 0)    \
    X(skin, i26, DWORD, 4)                            \
    X(actionHours, i27, DWORD, 0)                     \
    X(actionMinutes, i28, DWORD, 0)                   \
    X(actionSeconds, i29, DWORD, 0)                   \
    X(actionHundredths, i30, DWORD, 0)                \
    X(actionShutdown, i31, FLAG, false)               \
    X(digitFont, i32, STRING, "")                     \
    X(digitFontBold, i33, FLAG, false)                \
    X(autostart, i34, FLAG, false)                    \
    X(autostartDirection, i35, DWORD, 1)              \
    X(autostartHours, i36, DWORD, 0)                  \
    X(autostartMinutes, i37, DWORD, 0)                \
    X(autostartSeconds, i38, DWORD, 0)                \
    X(autostartHundredths, i39, DWORD, 0)             \
    X(serialPort, i40, STRING, "")                    \
    X(serialInput, i41, FLAG, false)                  \
    X(dsrRule, i42, DWORD, 1)                         \
    X(blinkHours, i43, DWORD, 0)                      \
    X(blinkMinutes, i44, DWORD, 0)                    \
    X(blinkSeconds, i45, DWORD, 0)                    \
    X(blinkHundredths, i46, DWORD, 0)                 \
    X(blinkAtTime, i47, FLAG, false)                  \
    X(stopAtTime, i48, FLAG, false)                   \
    X(stopHours, i48a, DWORD, 0)                      \
    X(stopMinutes, i48b, DWORD, 0)                    \
    X(stopSeconds, i48c, DWORD, 0)                    \
    X(stopHundredths, i48d, DWORD, 0)                 \
    X(transparent, i49, FLAG, false)                  \
    X(noticesHidden, i50, DWORD, 0)                   \
    X(ctsRule, i51, DWORD, 1)                         \
    X(speech, i52, FLAG, false)                       \
    X(eventLogging, i53, FLAG, false)                 \
    X(actionMode, i54, DWORD, 1)                      \
    X(resetWithoutPreset, i55, FLAG, false)           \
    X(desktopCover, i56, DWORD, 0)                    \
    X(coverColour, i57, DWORD, 0)                     \
    X(adapterPath, i58, STRING, "")                   \
    X(countdownTarget, i59, DOUBLE, 0.0)              \
    X(countdownToTarget, i60, FLAG, false)            \
    X(coverPicture, i61, STRING, "")                  \
    X(lapHotkey, i62, DWORD, 0)                       \
    X(lapHotkeyModifiers, i63, DWORD, 0)              \
    X(actionDtr, i64, FLAG, false)                    \
    X(actionRts, i65, FLAG, false)                    \
    X(serialOutput, i66, FLAG, false)                 \
    X(serialOutputRising, i67, FLAG, true)            \
    X(serialOutputLine, i68, DWORD, 1)                \
    X(serialStartOnce, i69, FLAG, false)              \
    X(hourDigits, i70, DWORD, 2)                      \
    X(noiseControl, i71, FLAG, false)                 \
    X(noiseInput, i72, DWORD, 0)                      \
    X(noiseVolume, i73, DWORD, 0)                     \
    X(noiseThreshold, i74, DWORD, 0)                  \
    X(noiseStartStopMode, i75, DWORD, 0)              \
    X(noiseAbove, i76, DWORD, 0)                      \
    X(noiseBelow, i77, DWORD, 0)                      \
    X(noiseLapMode, i78, DWORD, 0)                    \
    X(noiseLapTrigger, i79, DWORD, 0)                 \
    X(noiseLapSkipFirst, i80, FLAG, false)            \
    X(releaseRequired, i81, FLAG, false)              \
    X(stopWithdrawsRelease, i82, FLAG, false)         \
    X(secondSubdivision, i83, DWORD, 1)               \
    X(startStopLockout, i84, DWORD, 0)                \
    X(clipboardSheetForm, i85, FLAG, false)           \
    X(copyAtStop, i87, FLAG, false)                   \
    X(copyAtLap, i88, FLAG, false)                    \
    X(lapLockout, i89, DWORD, 0)                      \
    X(startFromZero, i90, FLAG, false)                \
    X(lapFreeze, i91, DWORD, 0)                       \
    X(sendKey, i92, DWORD, 0)                         \
    X(sendKeyModifiers, i93, DWORD, 0)                \
    X(countdownDaily, i94, FLAG, false)               \
    X(copyHotkey, i95, DWORD, 0)                      \
    X(copyHotkeyModifiers, i96, DWORD, 0)             \
    X(countPastZero, i97, FLAG, false)                \
    X(lapLockoutAfterStartStop, i98, DWORD, 0)        \
    X(restartAtZero, i99, FLAG, false)                \
    X(clearLapsAtStart, i100, FLAG, false)            \
    X(sheetAtStop, i101, FLAG, false)                 \
    X(sheetStopMove, i102, DWORD, 0)                  \
    X(sheetAtLap, i103, FLAG, false)                  \
    X(sheetLapMove, i104, DWORD, 0)                   \
    X(sheetNewLineAfterStop, i105, FLAG, false)       \
    X(liveView, LiveView, DWORD, 0)                   \
    X(livePort, LivePort, DWORD, 4010)                \
    X(liveAddress, LiveAddress, STRING, "")           \
    X(liveViewToken, LiveViewToken, STRING, "")       \
    X(liveControlToken, LiveControlToken, STRING, "") \
    X(liveHosts, LiveHosts, STRING, "")               \
    X(stationOf, StationOf, STRING, "")

using SettingDWORD = int32_t;
using SettingFLAG = bool;
using SettingSTRING = std::string;
using SettingDOUBLE = double;

// The in-memory settings of one profile. A plain record: the window that owns
// it applies geometry, colours and direction; this type only holds values.
struct Settings {
#define TEMPARIX_FIELD(field, stored, kind, def) Setting##kind field = def;
    TEMPARIX_SETTINGS(TEMPARIX_FIELD)
#undef TEMPARIX_FIELD

    bool operator==(const Settings&) const = default;
};

enum class SettingKind { Dword, Flag, String, Double };

// Describes one stored value: its name, kind and where it lives in the record.
struct SettingField {
    const char* name;   // the stored name, "i5"
    const char* field;  // the field's name in the code, "digitColour"
    SettingKind kind;
    int32_t Settings::*dword;
    bool Settings::*flag;
    std::string Settings::*text;
    double Settings::*real;
};

// In save order.
const SettingField* SettingFields(size_t& count);
// How many values the load reads in its one chain: every stored value but
// the live view's, which are read on their own.
size_t ChainedSettingCount();
const SettingField* FindSettingField(std::string_view name);
// Whether the two hold the same value for the field (a double by its bits).
bool SameSettingValue(const SettingField& field, const Settings& a, const Settings& b);

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct LoadResult {
    bool usedBaseKey = false;      // the profile key had no readable i1
    bool faceColoursRead = false;  // i5 and i6 were both read: the clock face takes them now
    int valuesRead = 0;            // how many values came from the store before the first failure
    // The values of the key read that the load did not take (the first of
    // another kind and every one after it): a save writes them back only
    // when the setting changed since the load.
    std::vector<const SettingField*> notTaken;
};

inline constexpr const char* kVendorKey = "SOFTWARE\\Brandolimex";
inline constexpr const char* kBaseKey = "SOFTWARE\\Brandolimex\\Temparix";
inline constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The settings key of a profile: the base key with the profile's number appended
// (empty for profile 0).
std::string ProfileKeyPath(std::string_view profileSuffix);

// Reads every value from one profile key of the hive into the record; it stops
// at the first value that is missing or of another kind (strings may be
// missing), so every later value keeps what it had. Falls back to the base key
// when the profile key has no DWORD i1. The live view's values are read each
// on its own, from the profile key or else the base key; one missing or of
// another kind keeps what it had. Never reports an error.
LoadResult LoadSettings(const Hive& hive, std::string_view keyPath, Settings& settings,
                        ScreenSize screen);

// Writes every value into the key, in the table's order; one the hive
// cannot keep costs no later one. The stored name of the first value not
// kept, nullptr when every one was.
const char* SaveSettings(Hive& hive, std::string_view keyPath, const Settings& settings);
// The same, but a value the load did not take (`loaded.notTaken`) keeps
// what the key holds unless `settings` differs from `atLoad` there.
const char* SaveSettings(Hive& hive, std::string_view keyPath, const Settings& settings,
                         const Settings& atLoad, const LoadResult& loaded);

// "Language" under the vendor key: "deutsch" when missing or empty.
std::string LoadLanguage(const Hive& hive);

}  // namespace temparix
