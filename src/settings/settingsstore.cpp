/*
 * Keeps settings either in a registry export file or in the system's own hive, chosen once by
 * whether the path is empty. In file mode a reading call parses the whole file afresh, and a
 * changing call alters that fresh document and replaces the file with it. In system mode the same
 * functions work on the hive directly. LoadSettings remembers per key what it delivered, and a
 * later SaveSettings for that key uses the memory to spare stored values the load could not take.
 */
#include "settings/settingsstore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace temparix {

// system_ is initialised from path_, not from the moved parameter, so path_ has to stay declared
// before it in the class.
SettingsStore::SettingsStore(std::string path, Reporter report, std::string root)
    : path_(std::move(path)),
      system_(path_.empty() ? OpenSystemHive() : nullptr),
      report_(std::move(report)),
      root_(std::move(root)) {}

std::string SettingsStore::DefaultPath() {
#ifdef _WIN32
    return {};
#else
    return UserConfigFolder() + "/Brandolimex/user.reg";
#endif
}

RegDocument SettingsStore::Read() {
    // This form stays silent about a file that cannot be opened, but one that opens and does not
    // parse is still moved aside and reported.
    return Read(false);
}

RegDocument SettingsStore::Read(bool sayUnreadable) {
    int error = 0;
    std::optional<std::string> text = ReadWholeFile(path_, &error);
    if (!text) {
        // No file is a first start; a file that cannot be opened is said.
        if (sayUnreadable && error != ENOENT && !reportedBadFile_ && report_) {
            // The flag is shared with the report further down, so a run gives at most one message
            // about a bad file, whichever kind comes first.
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
    // A result other than zero is the system's error number, turned into text here.
    if (const int error = ReplaceFileContents(path_, hive.Serialize()))
        return std::string(std::strerror(error));
    return std::nullopt;
}

int SettingsStore::RemoveLeftovers() {
    return system_ ? 0 : RemoveStaleTemporaries(path_);
}

LoadResult SettingsStore::LoadSettings(const std::string& keyPath, Settings& settings,
                                       ScreenSize screen) {
    LoadResult result = system_ ? temparix::LoadSettings(*system_, keyPath, settings, screen)
                                : temparix::LoadSettings(Read(true), keyPath, settings, screen);
    // Copied after the load, so it includes the corrected geometry and any defaults left standing;
    // the save compares against exactly this state.
    loaded_[keyPath] = {settings, result};
    return result;
}

Settings SettingsStore::Peek(const std::string& keyPath) {
    Settings settings;
    // The empty screen size makes the geometry in the result meaningless, so callers should use
    // the other fields. loaded_ is left alone, so a peek does not affect what a later save keeps.
    if (system_)
        temparix::LoadSettings(*system_, keyPath, settings, ScreenSize{});
    else
        temparix::LoadSettings(Read(false), keyPath, settings, ScreenSize{});
    return settings;
}

bool SettingsStore::SaveSettings(const std::string& keyPath, const Settings& settings) {
    RegDocument document = system_ ? RegDocument(root_) : Read();
    Hive& hive = system_ ? static_cast<Hive&>(*system_) : document;
    const auto it = loaded_.find(keyPath);
    const char* refused =
        it != loaded_.end()
            ? temparix::SaveSettings(hive, keyPath, settings, it->second.atLoad, it->second.result)
            : temparix::SaveSettings(hive, keyPath, settings);
    // A value not kept is said, whatever became of the others: the system's
    // text for its failure where the system gives one.
    std::optional<std::string> error;
    // The file is written even when a value was refused, so the others are kept. A failed write
    // takes precedence over the refused name in the message.
    if (!system_) error = Write(document);
    if (!error && refused)
        error = system_ && !system_->lastError().empty()
                    ? system_->lastError()
                    : std::string("the value ") + refused + " could not be kept";
    if (error) {
        if (report_) {
            char text[1024];
            // Longer messages are cut to fit the buffer, terminator included.
            std::snprintf(text, sizeof text, "Error in writing the Registry (2): %s",
                          error->c_str());
            report_(text);
        }
        return false;
    }
    return true;
}

bool SettingsStore::ReadString(const std::string& keyPath, const std::string& name,
                               std::string& out) {
    if (system_) return system_->ReadString(keyPath, name, out) == Hive::Read::Ok;
    return Read().ReadString(keyPath, name, out) == Hive::Read::Ok;
}

std::optional<std::string> SettingsStore::WriteStrings(
    const std::string& keyPath, const std::vector<std::pair<std::string, std::string>>& values) {
    RegDocument document = system_ ? RegDocument(root_) : Read();
    Hive& hive = system_ ? static_cast<Hive&>(*system_) : document;
    bool written = hive.CreateKey(keyPath);
    // The write stands before the && so that one failure does not skip the remaining values.
    for (const auto& [name, value] : values)
        written = hive.WriteString(keyPath, name, value) && written;
    if (!system_) return Write(document);
    if (written) return std::nullopt;
    return system_->lastError().empty() ? std::string("not written") : system_->lastError();
}

std::string SettingsStore::LoadLanguage() {
    return system_ ? temparix::LoadLanguage(*system_) : temparix::LoadLanguage(Read());
}

void SettingsStore::SaveLanguage(const std::string& language) {
    if (system_) {
        system_->WriteString(kVendorKey, "Language", language);
        return;
    }
    // The file is read again first, so that replacing it carries the other stored values along.
    RegDocument hive = Read();
    hive.WriteString(kVendorKey, "Language", language);
    (void)Write(hive);
}

}  // namespace temparix
