#include "settings/settingsstore.h"
#include "setup/setupstore.h"

namespace temparix::setup {

std::string ReadLanguage(const SetupPlaces& places) {
    SettingsStore store(places.userStore, nullptr);
    std::string language;
    if (store.Read().ReadString(kVendorKey, "Language", language) != RegDocument::Read::Ok)
        return std::string();
    return language;
}

void WriteLanguage(const SetupPlaces& places, const std::string& language) {
    SettingsStore store(places.userStore, nullptr);
    RegDocument hive = store.Read();
    hive.WriteString(kVendorKey, "Language", language);
    (void)store.Write(hive);
}

}  // namespace temparix::setup
