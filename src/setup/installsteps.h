#pragma once

#include <string>

#include "setup/installer.h"
#include "setup/installerconfig.h"
#include "setup/setupui.h"

namespace temparix::setup {

// The installation's first steps, the same on every system: the archive
// ("setup.zip") and the installer itself (the uninstaller) copied into the
// folder, the archive extracted there with its list. False, with the status
// "Abbruch nach Fehler." and the progress at 0, when a step failed.
bool CopyAndExtract(const InstallerConfig& config, const InstallChoices& choices, SetupUi& ui);

// The uninstallation's first steps, the same on every system: the files
// "files.lst" lists deleted (only inside the folder), the list and
// "setup.zip", and the folders left empty.
void RemoveInstalledFiles(const std::string& folder, SetupUi& ui);

}  // namespace temparix::setup
