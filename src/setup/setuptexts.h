#pragma once

#include <string>

namespace temparix::setup {

// The agreement texts in the layout of a string table: entry n - 1 is the
// German text of agreement n, entry n - 1 + 16 the English one. "" when the
// entry is empty.
std::string AgreementText(int agreement, bool english);

// The agreement text as the dialog lays it out, lines joined by "\n": each
// run of printable characters is a line, and in the run of control
// characters after it each one directly followed by a CR adds an empty line,
// so paragraph breaks survive.
std::string AgreementLines(const std::string& text);

}  // namespace temparix::setup
