#pragma once

#include <string>

namespace temparix {

// The system's own loader for adapter libraries, one source per system:
// the library by path, or null with the loader's text in `error`.
void* OpenAdapterLibrary(const std::string& path, std::string& error);
void CloseAdapterLibrary(void* handle);

}  // namespace temparix
