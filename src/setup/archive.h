#pragma once

#include <string>

#include "setup/setupui.h"

namespace temparix::setup {

// Whether an archive entry or a listed file may be written or deleted below
// the folder `root`: a relative path without ".." components or line breaks
// that does not pass through a symbolic link already in the folder.
bool IsSafeRelativePath(const std::string& root, const std::string& relative);

// Extracts the zip archive `zipPath` into `folder`, listing every written
// file in "files.lst" before its data. Returns 0 on success. Entries that
// would land outside the folder are skipped and reported, and make the
// result an error.
int ExtractArchive(const std::string& zipPath, const std::string& folder,
                   const std::string& programFile, SetupUi& ui);

}  // namespace temparix::setup
