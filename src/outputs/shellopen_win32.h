#pragma once

#include <string>

namespace temparix {

// Opens a program or a document through the shell, as the target actions
// and the links of the program ask: the default verb, no parameters, no
// working folder, the default show state; a program is started, a document
// opened in the program it belongs to. The path is one path, never a command
// line. 0, or the shell's error code (2: no such file); it does not wait.
int OpenThroughShell(const std::string& path, void* ownerWindow = nullptr);

}  // namespace temparix
