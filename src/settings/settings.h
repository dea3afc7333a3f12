#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/regdocument.h"

namespace temparix {

// Every stored setting in the order SaveSettings writes it:
// X(name, kind, default). Kinds: DWORD (int32), FLAG (yes/no, stored 0/1, any
// non-zero reads as yes), STRING, DOUBLE (8-byte little-endian binary).
// i1..i4 are the window geometry (height, width, top, left); i11 is the count
// direction (1 up).
#define TEMPARIX_SETTINGS(X) \
    X(i1, DWORD, 250)        \
    X(i2, DWORD, 780)        \
    X(i3, DWORD, 0)          \
    X(i4, DWORD, 0)          \
    X(i5, DWORD, 65280)      \
    X(i6, DWORD, 0)          \
    X(i6a, DWORD, 255)       \
    X(i7, FLAG, true)        \
    X(i8, FLAG, true)        \
    X(i9, FLAG, false)       \
    X(i10, STRING, "")       \
    X(i11, FLAG, true)       \
    X(i12, DWORD, 0)         \
    X(i13, DWORD, 0)         \
    X(i14, DWORD, 0)         \
    X(i15, DWORD, 0)         \
    X(i16, STRING, "")       \
    X(i17, STRING, "")       \
    X(i18, FLAG, false)      \
    X(i19, FLAG, false)      \
    X(i20, DWORD, 0)         \
    X(i21, DWORD, 0)         \
    X(i22, DWORD, 0)         \
    X(i23, DWORD, 0)         \
    X(i22t, DWORD, 0)        \
    X(i23t, DWORD, 0)        \
    X(i26, DWORD, 4)         \
    X(i27, DWORD, 0)         \
    X(i28, DWORD, 0)         \
    X(i29, DWORD, 0)         \
    X(i30, DWORD, 0)         \
    X(i31, FLAG, false)      \
    X(i32, STRING, "")       \
    X(i33, FLAG, false)      \
    X(i34, FLAG, false)      \
    X(i35, DWORD, 1)         \
    X(i36, DWORD, 0)         \
    X(i37, DWORD, 0)         \
    X(i38, DWORD, 0)         \
    X(i39, DWORD, 0)         \
    X(i40, STRING, "")       \
    X(i41, FLAG, false)      \
    X(i42, DWORD, 1)         \
    X(i43, DWORD, 0)         \
    X(i44, DWORD, 0)         \
    X(i45, DWORD, 0)         \
    X(i46, DWORD, 0)         \
    X(i47, FLAG, false)      \
    X(i48, FLAG, false)      \
    X(i48a, DWORD, 0)        \
    X(i48b, DWORD, 0)        \
    X(i48c, DWORD, 0)        \
    X(i48d, DWORD, 0)        \
    X(i49, FLAG, false)      \
    X(i50, DWORD, 0)         \
    X(i51, DWORD, 1)         \
    X(i52, FLAG, false)      \
    X(i53, FLAG, false)      \
    X(i54, DWORD, 1)         \
    X(i55, FLAG, false)      \
    X(i56, DWORD, 0)         \
    X(i57, DWORD, 0)         \
    X(i58, STRING, "")       \
    X(i59, DOUBLE, 0.0)      \
    X(i60, FLAG, false)      \
    X(i61, STRING, "")       \
    X(i62, DWORD, 0)         \
    X(i63, DWORD, 0)         \
    X(i64, FLAG, false)      \
    X(i65, FLAG, false)      \
    X(i66, FLAG, false)      \
    X(i67, FLAG, true)       \
    X(i68, DWORD, 1)         \
    X(i69, FLAG, false)      \
    X(i70, DWORD, 2)         \
    X(i71, FLAG, false)      \
    X(i72, DWORD, 0)         \
    X(i73, DWORD, 0)         \
    X(i74, DWORD, 0)         \
    X(i75, DWORD, 0)         \
    X(i76, DWORD, 0)         \
    X(i77, DWORD, 0)         \
    X(i78, DWORD, 0)         \
    X(i79, DWORD, 0)         \
    X(i80, FLAG, false)      \
    X(i81, FLAG, false)      \
    X(i82, FLAG, false)      \
    X(i83, DWORD, 1)         \
    X(i84, DWORD, 0)         \
    X(i85, FLAG, false)      \
    X(i87, FLAG, false)      \
    X(i88, FLAG, false)      \
    X(i89, DWORD, 0)         \
    X(i90, FLAG, false)      \
    X(i91, DWORD, 0)         \
    X(i92, DWORD, 0)         \
    X(i93, DWORD, 0)         \
    X(i94, FLAG, false)      \
    X(i95, DWORD, 0)         \
    X(i96, DWORD, 0)         \
    X(i97, FLAG, false)      \
    X(i98, DWORD, 0)         \
    X(i99, FLAG, false)      \
    X(i100, FLAG, false)     \
    X(i101, FLAG, false)     \
    X(i102, DWORD, 0)        \
    X(i103, FLAG, false)     \
    X(i104, DWORD, 0)        \
    X(i105, FLAG, false)

using SettingDWORD = int32_t;
using SettingFLAG = bool;
using SettingSTRING = std::string;
using SettingDOUBLE = double;

// The in-memory settings of one profile. A plain record: the window that owns
// it applies geometry, colours and direction; this type only holds values.
struct Settings {
#define TEMPARIX_FIELD(name, kind, def) Setting##kind name = def;
    TEMPARIX_SETTINGS(TEMPARIX_FIELD)
#undef TEMPARIX_FIELD

    bool operator==(const Settings&) const = default;
};

enum class SettingKind { Dword, Flag, String, Double };

// Describes one stored value: its name, kind and where it lives in the record.
struct SettingField {
    const char* name;
    SettingKind kind;
    int32_t Settings::*dword;
    bool Settings::*flag;
    std::string Settings::*text;
    double Settings::*real;
};

// In save order.
const SettingField* SettingFields(size_t& count);
const SettingField* FindSettingField(std::string_view name);

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct LoadResult {
    bool usedBaseKey = false;      // the profile key had no readable i1
    bool faceColoursRead = false;  // i5 and i6 were both read: the clock face takes them now
    int valuesRead = 0;            // how many values came from the store before the first failure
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
// when the profile key has no DWORD i1. Never reports an error.
LoadResult LoadSettings(const RegDocument& hive, std::string_view keyPath, Settings& settings,
                        ScreenSize screen);

// Writes every value into the key, in the table's order.
void SaveSettings(RegDocument& hive, std::string_view keyPath, const Settings& settings);

// "Language" under the vendor key: "deutsch" when missing or empty.
std::string LoadLanguage(const RegDocument& hive);

}  // namespace temparix
