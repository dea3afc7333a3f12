#pragma once

#include <QString>

namespace temparix::setup {

// The installer's texts are written in German and marked for its catalogue
// (QT_TRANSLATE_NOOP("Setup", ...)); English comes from the catalogue, which
// LoadSetupCatalogue installs once at the start.
void LoadSetupCatalogue();
QString SetupTr(const char* german, bool english);

}  // namespace temparix::setup
