#pragma once

#include <string>

#include "setup/installer.h"

namespace temparix::setup {

// The vendor key's "Language" (HKEY_CURRENT_USER\SOFTWARE\Brandolimex),
// which the installer and the program share: in the user's store file on
// Linux, in the registry on Windows. Empty when it is not there.
std::string ReadLanguage(const SetupPlaces& places);
void WriteLanguage(const SetupPlaces& places, const std::string& language);

}  // namespace temparix::setup
