#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/installerconfig.h"
#include "setup/setupui.h"

namespace temparix::setup {

// Where installing puts things on this system.
struct SetupPlaces {
    std::string desktopFolder;       // the user's desktop
    std::string applicationsFolder;  // $XDG_DATA_HOME/applications
    std::string uninstallStore;      // the registry file that holds the uninstall entry
    std::string userStore;           // the user's registry file (Language, settings)
    std::string servicesFolder;      // the session bus's activation files of this user
    // Starts a program without waiting for it; false when it cannot be started.
    std::function<bool(const std::string& program, const std::string& folder)> startProgram;

    static SetupPlaces ForThisUser();
    // /opt for root, ~/.local/opt otherwise.
    static std::string DefaultBaseDirectory();
};

struct InstallChoices {
    std::string installerPath;  // the running installer file
    std::string folder;         // D
    bool desktopShortcut = true;
    bool menuShortcut = true;
    bool startProgram = true;
};

inline constexpr const char* kUninstallKeyFormat =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%s";
#ifdef _WIN32
inline constexpr const char* kUninstallerName = "setup.exe";
#else
inline constexpr const char* kUninstallerName = "setup";
#endif

// The installation steps with their progress values; true when it finished.
bool Install(const InstallerConfig& config, const InstallChoices& choices,
             const SetupPlaces& places, SetupUi& ui);

// A desktop entry that starts `program` in `folder`.
std::string DesktopEntry(const std::string& name, const std::string& program,
                         const std::string& folder, const std::string& arguments = {});

// The shortcut of the installed program: the program's own desktop entry
// (`entryTemplate`, its names, comments and categories in every language)
// with Exec, Path and Icon pointing into the installed folder; without one,
// a plain DesktopEntry. `icon` is left out when empty.
std::string ShortcutEntry(const std::string& entryTemplate, const std::string& name,
                          const std::string& program, const std::string& folder,
                          const std::string& icon);

// Starts a program detached from this one, without a shell.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder);

}  // namespace temparix::setup
