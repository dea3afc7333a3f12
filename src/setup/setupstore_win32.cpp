#include "settings/settingsstore.h"
#include "settings/windowsregistry.h"
#include "setup/setupstore.h"

namespace temparix::setup {

std::string ReadLanguage(const SetupPlaces&) {
    std::string language;
    if (WindowsRegistry().ReadString(kVendorKey, "Language", language) != Hive::Read::Ok)
        return std::string();
    return language;
}

void WriteLanguage(const SetupPlaces&, const std::string& language) {
    WindowsRegistry().WriteString(kVendorKey, "Language", language);
}

}  // namespace temparix::setup
