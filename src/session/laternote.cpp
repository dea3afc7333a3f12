/*
 * Appends lines to a file and later hands back its whole text, deleting it.
 */
#include "session/laternote.h"

#include <cstdio>

#include "platform/files.h"

namespace temparix {

void LaterNote::Add(const std::string& text) const {
    MakeFolders(FolderOf(path_));
    const std::string line = text + "\n";
    AppendToFile(path_, line.data(), line.size());
}

std::optional<std::string> LaterNote::Take() const {
    std::optional<std::string> said = ReadWholeFile(path_);
    // Removed only after a successful read, so an unread note stays.
    if (said) std::remove(path_.c_str());
    return said;
}

}  // namespace temparix
