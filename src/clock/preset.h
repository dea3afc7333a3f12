#pragma once

#include <cstdint>

namespace temparix {

// A time as the preset dialog picks it: hours 0-999, minutes and seconds
// 0-59, hundredths 0-99.
struct PresetTime {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t hundredths = 0;
};

// The dialog's four lists; entry n of a list means the value n.
enum class PresetList { Hours, Minutes, Seconds, Hundredths };
int PresetListSize(PresetList list);

// The entry to select for a stored value: -1 when the value is not in the list.
int PresetEntryFor(PresetList list, int32_t value);

// What "Übernehmen" gives for a list: the selected entry, or, when none is
// selected (the stored value lay outside the list), the stored value brought
// to the nearest entry. Never a value outside the list.
int32_t PresetAcceptedValue(PresetList list, int selectedEntry, int32_t storedValue);

// The four selections to start the dialog with, and the time it returns.
struct PresetSelection {
    int entries[4];
};
PresetSelection PresetSelectionFor(const PresetTime& time);
PresetTime PresetAccepted(const PresetSelection& selection, const PresetTime& stored);

}  // namespace temparix
