#pragma once

#include <string>

namespace temparix {

// Windows: the system's description of an error code (GetLastError, an
// HRESULT), in UTF-8 and without its line end; empty when it has none.
std::string SystemText(unsigned long code);
// An HRESULT as "Error 0x8007000e: <the system's text>".
std::string ResultText(long result);

}  // namespace temparix
