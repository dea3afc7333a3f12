#include "settings/hive.h"

namespace temparix {

// No system store here: the settings live in the file.
std::unique_ptr<SystemHive> OpenSystemHive() {
    return nullptr;
}

}  // namespace temparix
