#pragma once

#include <string>

namespace temparix::setup {

// The installer's translation table, keyed by the German text: the English
// text, or the German one itself when the table has no other.
std::string SetupText(const std::string& german, bool english);

// The agreement texts in the layout of a string table: entry n - 1 is the
// German text of agreement n, entry n - 1 + 16 the English one. "" when the
// entry is empty.
std::string AgreementText(int agreement, bool english);

}  // namespace temparix::setup
