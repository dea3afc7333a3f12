#include "settings/settingsstore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace temparix {

SettingsStore::SettingsStore(std::string path, Reporter report, std::string root)
    : path_(std::move(path)), report_(std::move(report)), root_(std::move(root)) {}

std::string SettingsStore::DefaultPath() {
    return UserConfigFolder() + "/Brandolimex/user.reg";
}

RegDocument SettingsStore::Read() {
    return Read(false);
}

RegDocument SettingsStore::Read(bool sayUnreadable) {
    int error = 0;
    std::optional<std::string> text = ReadWholeFile(path_, &error);
    if (!text) {
        // No file is a first start; a file that cannot be opened is said.
        if (sayUnreadable && error != ENOENT && !reportedBadFile_ && report_) {
            reportedBadFile_ = true;
            report_("The settings file " + path_ + " could not be read (" + std::strerror(error) +
                    "); the default settings are used.");
        }
        return RegDocument(root_);
    }
    if (auto hive = RegDocument::Parse(*text, root_)) return std::move(*hive);

    // Not an export: keep it for the user to look at and start afresh.
    std::string aside = path_ + ".bad";
    // An older one aside is replaced: the newest broken file is the one to look at.
    bool moved = MoveReplacing(path_, aside);
    if (!reportedBadFile_ && report_) {
        reportedBadFile_ = true;
        report_(moved ? "The settings file " + path_ + " could not be read. It was moved to " +
                            aside + "; the default settings are used."
                      : "The settings file " + path_ +
                            " could not be read; the default settings are used.");
    }
    return RegDocument(root_);
}

std::optional<std::string> SettingsStore::Write(const RegDocument& hive) {
    if (const int error = ReplaceFileContents(path_, hive.Serialize()))
        return std::string(std::strerror(error));
    return std::nullopt;
}

int SettingsStore::RemoveLeftovers() {
    return RemoveStaleTemporaries(path_);
}

LoadResult SettingsStore::LoadSettings(const std::string& keyPath, Settings& settings,
                                       ScreenSize screen) {
    LoadResult result = temparix::LoadSettings(Read(true), keyPath, settings, screen);
    loaded_[keyPath] = {settings, result};
    return result;
}

Settings SettingsStore::Peek(const std::string& keyPath) {
    Settings settings;
    temparix::LoadSettings(Read(false), keyPath, settings, ScreenSize{});
    return settings;
}

bool SettingsStore::SaveSettings(const std::string& keyPath, const Settings& settings) {
    RegDocument hive = Read();
    const auto it = loaded_.find(keyPath);
    if (it != loaded_.end())
        temparix::SaveSettings(hive, keyPath, settings, it->second.atLoad, it->second.result);
    else
        temparix::SaveSettings(hive, keyPath, settings);
    if (auto error = Write(hive)) {
        if (report_) {
            char text[1024];
            std::snprintf(text, sizeof text, "Error in writing the Registry (2): %s",
                          error->c_str());
            report_(text);
        }
        return false;
    }
    return true;
}

std::string SettingsStore::LoadLanguage() {
    return temparix::LoadLanguage(Read());
}

void SettingsStore::SaveLanguage(const std::string& language) {
    RegDocument hive = Read();
    hive.WriteString(kVendorKey, "Language", language);
    (void)Write(hive);
}

}  // namespace temparix
