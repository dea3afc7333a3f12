#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/hive.h"
#include "settings/regdocument.h"
#include "settings/settings.h"

namespace temparix {

// The per-user registry file and the moments it is read and written; with
// an empty path, the system's own store (the registry on Windows), read and
// written value by value.
//
// Every operation reads the file afresh and every change is written back as a
// whole through a temporary file and a rename, so values other programs wrote
// in between survive and a failed write leaves the previous file untouched.
// A file that is not an export at all is moved aside as "<name>.bad" and
// reported once per run; the program then goes on as if there were none.
class SettingsStore {
  public:
    using Reporter = std::function<void(const std::string& message)>;

    SettingsStore(std::string path, Reporter report, std::string root = "HKEY_CURRENT_USER");

    // $XDG_CONFIG_HOME/Brandolimex/user.reg, ~/.config/... when the variable
    // is unset; empty on Windows, where the registry keeps the settings.
    static std::string DefaultPath();

    // The hive as it is on disk now (empty when there is no file).
    RegDocument Read();
    // Replaces the file atomically; on failure the system's text for the error.
    std::optional<std::string> Write(const RegDocument& hive);

    // Removes the temporary files that saves cut short left beside the
    // store (a kill during a save); a save in progress keeps its own. The
    // number removed.
    int RemoveLeftovers();

    LoadResult LoadSettings(const std::string& keyPath, Settings& settings, ScreenSize screen);
    // Reports "Error in writing the Registry (2): %s" once when the file cannot be written.
    bool SaveSettings(const std::string& keyPath, const Settings& settings);

    // The profile's settings as stored, without taking them: what a view
    // needs before the settings are loaded (the skin its widgets are made in).
    Settings Peek(const std::string& keyPath);

    // One stored text (the update server's address), false when it is not there.
    bool ReadString(const std::string& keyPath, const std::string& name, std::string& out);

    // Text values written under a key on their own, the rest of the store as
    // it is (the live view's tokens); the failure's text.
    std::optional<std::string> WriteStrings(
        const std::string& keyPath, const std::vector<std::pair<std::string, std::string>>& values);

    std::string LoadLanguage();
    void SaveLanguage(const std::string& language);  // a failure is ignored

    const std::string& path() const { return path_; }

  private:
    // `sayUnreadable`: a file that is there but cannot be read is reported
    // (once); a save says its own failure instead.
    RegDocument Read(bool sayUnreadable);
    // Per key: the settings as the last load left them, and what it did not
    // take, so a save loses none of the user's stored values.
    struct Loaded {
        Settings atLoad;
        LoadResult result;
    };
    std::map<std::string, Loaded> loaded_;
    std::string path_;
    std::unique_ptr<SystemHive> system_;  // when the system keeps the settings
    Reporter report_;
    std::string root_;
    bool reportedBadFile_ = false;
};

}  // namespace temparix
