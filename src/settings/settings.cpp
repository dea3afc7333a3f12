/*
 * Expands the header's setting table into an array of descriptors and moves values between a
 * settings record and a hive by walking it. A load probes i1 to choose the key, reads the chained
 * values until one fails, looks up the live values singly, then brings the window geometry within
 * the screen. What the chain did not take comes back as pointers into the array. The longer save
 * uses them, with a copy of the settings from load time, to decide which stored values to leave
 * alone.
 */
#include "settings/settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace temparix {

namespace {

// Fills the member pointer that fits the kind and leaves the other three null, so code has to look
// at the kind before it uses one.
#define TEMPARIX_DESC_DWORD(field, stored) \
    { #stored, #field, SettingKind::Dword, &Settings::field, nullptr, nullptr, nullptr }
#define TEMPARIX_DESC_FLAG(field, stored) \
    { #stored, #field, SettingKind::Flag, nullptr, &Settings::field, nullptr, nullptr }
#define TEMPARIX_DESC_STRING(field, stored) \
    { #stored, #field, SettingKind::String, nullptr, nullptr, &Settings::field, nullptr }
#define TEMPARIX_DESC_DOUBLE(field, stored) \
    { #stored, #field, SettingKind::Double, nullptr, nullptr, nullptr, &Settings::field }
// The table's kind is pasted onto the macro name, so a new kind needs its own macro here and a
// case in the switches below.
#define TEMPARIX_DESC(field, stored, kind, def) TEMPARIX_DESC_##kind(field, stored),

// The load order and LoadResult::notTaken hold pointers into this array, and the save compares
// them by address, so no copies of the elements may take their place.
const SettingField kFields[] = {TEMPARIX_SETTINGS(TEMPARIX_DESC)};

#undef TEMPARIX_DESC
#undef TEMPARIX_DESC_DWORD
#undef TEMPARIX_DESC_FLAG
#undef TEMPARIX_DESC_STRING
#undef TEMPARIX_DESC_DOUBLE

constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];

// The live view's values, read each on its own rather than in the chain.
bool IsLiveField(const SettingField& f) {
    return std::strncmp(f.name, "Live", 4) == 0;
}

// Load order: the save order with the stop time (i48a..stopHundredths) read after i101.
std::vector<const SettingField*> BuildLoadOrder() {
    std::vector<const SettingField*> order;
    std::vector<const SettingField*> stopTime;
    for (const SettingField& f : kFields) {
        if (IsLiveField(f)) continue;
        // The test for a fourth character leaves i48 itself in place and holds back i48a to i48d.
        // They join the order behind i101; without an entry of that name they would drop out of
        // the chain.
        if (std::strncmp(f.name, "i48", 3) == 0 && f.name[3] != '\0') {
            stopTime.push_back(&f);
            continue;
        }
        order.push_back(&f);
        if (std::strcmp(f.name, "i101") == 0)
            order.insert(order.end(), stopTime.begin(), stopTime.end());
    }
    return order;
}

bool ReadField(const Hive& hive, std::string_view key, const SettingField& f, Settings& s) {
    using Read = Hive::Read;
    switch (f.kind) {
        case SettingKind::Dword:
            return hive.ReadDword(key, f.name, s.*f.dword) == Read::Ok;
        case SettingKind::Flag: {
            int32_t v = 0;
            if (hive.ReadDword(key, f.name, v) != Read::Ok) return false;
            s.*f.flag = v != 0;
            return true;
        }
        case SettingKind::String: {
            std::string v;
            Read r = hive.ReadString(key, f.name, v);
            // A missing string counts as read and empties the field, so it does not end the chain;
            // a value of another kind does.
            if (r == Read::WrongKind) return false;
            s.*f.text = r == Read::Ok ? v : std::string();
            return true;
        }
        case SettingKind::Double: {
            std::vector<uint8_t> bytes;
            if (hive.ReadBinary(key, f.name, bytes) != Read::Ok || bytes.size() != 8) return false;
            uint64_t bits = 0;
            // The last byte is the highest and goes in first: six zero bytes, then F0 and 3F, give
            // 0x3FF0000000000000, which is 1.0.
            for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
            std::memcpy(&(s.*f.real), &bits, sizeof bits);
            return true;
        }
    }
    return false;
}

bool WriteField(Hive& hive, std::string_view key, const SettingField& f, const Settings& s) {
    switch (f.kind) {
        case SettingKind::Dword:
            return hive.WriteDword(key, f.name, s.*f.dword);
        case SettingKind::Flag:
            return hive.WriteDword(key, f.name, s.*f.flag ? 1 : 0);
        case SettingKind::String:
            return hive.WriteString(key, f.name, s.*f.text);
        case SettingKind::Double: {
            uint64_t bits = 0;
            std::memcpy(&bits, &(s.*f.real), sizeof bits);
            std::vector<uint8_t> bytes(8);
            // Shifting puts the lowest byte first whatever the machine's own byte order, matching
            // ReadField.
            for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
            return hive.WriteBinary(key, f.name, bytes);
        }
    }
    return false;
}

}  // namespace

const SettingField* SettingFields(size_t& count) {
    count = kFieldCount;
    return kFields;
}

size_t ChainedSettingCount() {
    return BuildLoadOrder().size();
}

const SettingField* FindSettingField(std::string_view name) {
    for (const SettingField& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

std::string ProfileKeyPath(std::string_view profileSuffix) {
    return std::string(kBaseKey) + std::string(profileSuffix);
}

LoadResult LoadSettings(const Hive& hive, std::string_view keyPath, Settings& s,
                        ScreenSize screen) {
    static const std::vector<const SettingField*> loadOrder = BuildLoadOrder();
    LoadResult result;

    // The working geometry starts from the defaults, centred.
    s.windowHeight = 250;
    s.windowWidth = 780;
    // On a 1920 by 1080 screen this gives top 415 and left 570, which stay if the chain ends
    // before i3 and i4.
    s.windowTop = (screen.height - 250) / 2;
    s.windowLeft = (screen.width - 780) / 2;

    int32_t probe = 0;
    std::string_view key = keyPath;
    if (hive.ReadDword(keyPath, "i1", probe) != Hive::Read::Ok) {
        key = kBaseKey;
        // A caller that asks for the base key itself has not fallen back, even when i1 is missing
        // there.
        result.usedBaseKey = keyPath != kBaseKey;
    }

    bool haveI5 = false;
    for (size_t i = 0; i < loadOrder.size(); ++i) {
        const SettingField* f = loadOrder[i];
        if (!ReadField(hive, key, *f, s)) {
            // Stored in the key that is written, these are the user's still.
            if (key == keyPath) result.notTaken.assign(loadOrder.begin() + i, loadOrder.end());
            break;
        }
        // Counts a missing string too, since ReadField accepts it, but not the live values read
        // further down.
        ++result.valuesRead;
        // i5 comes before i6 in the chain and a failure ends the loop, so both flags describe one
        // unbroken run.
        if (std::strcmp(f->name, "i5") == 0) haveI5 = true;
        if (std::strcmp(f->name, "i6") == 0) result.faceColoursRead = haveI5;
    }

    for (const SettingField& f : kFields) {
        if (!IsLiveField(f)) continue;
        // A string missing from both keys keeps what it had, unlike in the chain.
        const auto present = [&](std::string_view k) {
            std::string text;
            int32_t number = 0;
            return f.kind == SettingKind::String
                       ? hive.ReadString(k, f.name, text) == Hive::Read::Ok
                       : hive.ReadDword(k, f.name, number) == Hive::Read::Ok;
        };
        // ReadField would empty a missing string, hence the test first. The two keys differ only
        // after a fallback; otherwise there is no second place to ask.
        if (present(keyPath))
            ReadField(hive, keyPath, f, s);
        else if (key != keyPath && present(key))
            ReadField(hive, key, f, s);
    }

    // Size is settled before position because the centring uses it: on a screen 1080 high, a
    // stored height of 5 becomes 200, and a top of -3 then becomes 440.
    if (s.windowHeight < 20 || s.windowHeight > screen.height) s.windowHeight = 200;
    if (s.windowWidth < 40 || s.windowWidth > screen.width) s.windowWidth = 400;
    if (s.windowTop < 0 || s.windowTop > screen.height)
        s.windowTop = (screen.height - s.windowHeight) / 2;
    if (s.windowLeft < 0 || s.windowLeft > screen.width)
        s.windowLeft = (screen.width - s.windowWidth) / 2;
    return result;
}

const char* SaveSettings(Hive& hive, std::string_view keyPath, const Settings& s) {
    hive.CreateKey(keyPath);
    const char* refused = nullptr;
    for (const SettingField& f : kFields)
        if (!WriteField(hive, keyPath, f, s) && !refused) refused = f.name;
    return refused;
}

bool SameSettingValue(const SettingField& f, const Settings& a, const Settings& b) {
    switch (f.kind) {
        case SettingKind::Dword:
            return a.*f.dword == b.*f.dword;
        case SettingKind::Flag:
            return a.*f.flag == b.*f.flag;
        case SettingKind::String:
            return a.*f.text == b.*f.text;
        case SettingKind::Double:
            // Comparing bits makes a NaN equal to an identical NaN, while 0.0 and -0.0 count as
            // different.
            return std::memcmp(&(a.*f.real), &(b.*f.real), sizeof(double)) == 0;
    }
    return false;
}

const char* SaveSettings(Hive& hive, std::string_view keyPath, const Settings& s,
                         const Settings& atLoad, const LoadResult& loaded) {
    hive.CreateKey(keyPath);
    const char* refused = nullptr;
    for (const SettingField& f : kFields) {
        // A value missing from the key has nothing to keep: it is written.
        int32_t probe = 0;
        // Only presence matters here: a value of another kind does not answer Missing, so a DWORD
        // read serves for every kind.
        const bool stored = hive.ReadDword(keyPath, f.name, probe) != Hive::Read::Missing;
        // If the chain stopped at i41, that entry is in notTaken and its stored value stays while
        // the setting is unchanged. After a fallback to the base key notTaken is empty, so
        // everything is written.
        const bool kept = stored &&
                          std::find(loaded.notTaken.begin(), loaded.notTaken.end(), &f) !=
                              loaded.notTaken.end() &&
                          SameSettingValue(f, s, atLoad);
        if (!kept && !WriteField(hive, keyPath, f, s) && !refused) refused = f.name;
    }
    return refused;
}

std::string LoadLanguage(const Hive& hive) {
    std::string language;
    if (hive.ReadString(kVendorKey, "Language", language) != Hive::Read::Ok || language.empty())
        return "deutsch";
    return language;
}

}  // namespace temparix
