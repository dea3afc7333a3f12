#pragma once

#include <string>

#include "setup/installer.h"
#include "setup/setupui.h"

namespace temparix::setup {

// Removes what the installation put in place: the listed files, the empty
// folders, the shortcuts, the settings of the standard profile and the
// uninstall entry. Only paths inside `folder` are ever deleted, and a
// symbolic link is never followed out of it.
void Uninstall(const std::string& product, const std::string& folder, const SetupPlaces& places,
               SetupUi& ui);

// Removes the folder tree below `folder` that holds no files: files stay,
// and so do the folders that hold them; the uninstaller itself is kept.
void RemoveTree(const std::string& folder, SetupUi& ui);

// The self-deletion: a temporary copy of the running uninstaller `self` is
// started with "/d <uninstaller> <self>" and this program ends. The
// uninstaller is named by its process id on Linux, by an inherited handle
// of it on Windows (where the copy is opened to be deleted when its last
// handle goes).
bool StartSelfDeletion(const std::string& self);
// The temporary copy's work: wait for the uninstaller to end, delete `path`
// and its folder when empty, then the copy itself.
void FinishSelfDeletion(long long uninstaller, const std::string& path);

}  // namespace temparix::setup
