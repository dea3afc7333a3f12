/*
 * Converts between a stored time and the selected entries of the preset dialog's four lists. Both
 * directions take their ranges from PresetListSize, so a list's length is changed there alone. A
 * field outside its list has no entry on the way in, and PresetAccepted then falls back on the
 * stored time.
 */
#include "clock/preset.h"

namespace temparix {

int PresetListSize(PresetList list) {
    switch (list) {
        case PresetList::Hours:
            return 1000;
        case PresetList::Minutes:
        case PresetList::Seconds:
            return 60;
        case PresetList::Hundredths:
            return 100;
    }
    return 0;
}

int PresetEntryFor(PresetList list, int32_t value) {
    return value >= 0 && value < PresetListSize(list) ? value : -1;
}

int32_t PresetAcceptedValue(PresetList list, int selectedEntry, int32_t storedValue) {
    const int size = PresetListSize(list);
    if (selectedEntry >= 0 && selectedEntry < size) return selectedEntry;
    if (storedValue < 0) return 0;
    // With nothing selected, stored seconds of 75 become 59, the last entry.
    return storedValue >= size ? size - 1 : storedValue;
}

PresetSelection PresetSelectionFor(const PresetTime& t) {
    // PresetAccepted reads the entries by index, so both must keep the order hours, minutes,
    // seconds, hundredths.
    return PresetSelection{{PresetEntryFor(PresetList::Hours, t.hours),
                            PresetEntryFor(PresetList::Minutes, t.minutes),
                            PresetEntryFor(PresetList::Seconds, t.seconds),
                            PresetEntryFor(PresetList::Hundredths, t.hundredths)}};
}

PresetTime PresetAccepted(const PresetSelection& s, const PresetTime& stored) {
    return PresetTime{PresetAcceptedValue(PresetList::Hours, s.entries[0], stored.hours),
                      PresetAcceptedValue(PresetList::Minutes, s.entries[1], stored.minutes),
                      PresetAcceptedValue(PresetList::Seconds, s.entries[2], stored.seconds),
                      PresetAcceptedValue(PresetList::Hundredths, s.entries[3], stored.hundredths)};
}

}  // namespace temparix
