#include "setup/installsteps.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/files.h"
#include "setup/archive.h"
#include "setup/setupfiles.h"
#include "setup/uninstaller.h"

namespace temparix::setup {

bool CopyAndExtract(const InstallerConfig& config, const InstallChoices& choices, SetupUi& ui) {
    const std::string& D = choices.folder;
    auto step = [&](int progress) {
        ui.Progress(progress);
        ui.Pause(50);
    };
    ui.Status(ui.Text(QT_TRANSLATE_NOOP("Setup", "ZIP-Archiv kopieren...")));
    std::FILE* self = OpenFile(choices.installerPath, "rb");
    if (!self) {
        ui.Note(FillText(ui.Text(QT_TRANSLATE_NOOP("Setup", "Fehler beim Öffnen des Moduls: %s")),
                         {std::strerror(errno)}));
        return false;
    }
    std::fclose(self);
    step(4);
    MakeFolders(D);

    bool failed = false;
    auto copy = [&](const std::string& name, int64_t offset, unsigned mode) {
        const std::string target = D + "/" + name;
        if (const int error = CopyTail(choices.installerPath, offset, target, mode)) {
            ui.Note(FillText(ui.Text(QT_TRANSLATE_NOOP("Setup", "Fehler Schreiben %s: %d/%s")),
                             {target, std::to_string(error), ErrorText(error)}));
            failed = true;
        }
    };
    if (config.archiveOffset < 0) {
        ui.Note("No archive in " + choices.installerPath +
                (config.problem.empty() ? std::string() : ": " + config.problem));
        failed = true;
    } else {
        step(6);
        copy("setup.zip", config.archiveOffset, 0644);
    }
    if (!failed) {
        ui.Status(ui.Text(QT_TRANSLATE_NOOP("Setup", "Setup.exe kopieren...")));
        step(8);
        copy(kUninstallerName, 0, 0755);
    }
    if (!failed) {
        step(10);
        if (ExtractArchive(D + "/setup.zip", D, config.programFile, ui) != 0) failed = true;
    }
    if (failed) {
        ui.Status(ui.Text(QT_TRANSLATE_NOOP("Setup", "Abbruch nach Fehler.")));
        ui.Progress(0);
        return false;
    }
    return true;
}

void RemoveTree(const std::string& folder, SetupUi& ui) {
    for (const FolderEntry& entry : ListFolder(folder)) {
        if (entry.name == kUninstallerName) continue;
        ui.Status(entry.name + ": " + (entry.file ? "32768" : "0"));
        // Files stay; a link is never followed out of the folder.
        if (entry.folder) RemoveTree(folder + "/" + entry.name, ui);
    }
    RemoveFolder(folder);
}

void RemoveInstalledFiles(const std::string& folder, SetupUi& ui) {
    const std::string list = folder + "/files.lst";
    std::ifstream in(PathOf(list), std::ios::binary);
    if (!in) {
        ui.Status("");
        ui.Note(FillText("Note: %s/files.lst: %s", {folder, std::strerror(errno)}));
    } else {
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() > 1023) continue;  // longer than any path the installer lists
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            ui.Status(FillText(ui.Text(QT_TRANSLATE_NOOP("Setup", "Lösche %s...")), {line}));
            // Only what lies inside the folder is ever deleted.
            if (IsSafeRelativePath(folder, line)) RemoveFile(folder + "/" + line);
        }
    }
    in.close();
    RemoveFile(list);
    RemoveFile(folder + "/setup.zip");
    RemoveTree(folder, ui);
}

}  // namespace temparix::setup
