// The target actions that reach outside on Windows: a program or document
// opened through the shell, and power-off with the shutdown privilege and
// ExitWindowsEx, each failure said as the program always said it.

#include <QObject>
#include <cstdio>

#include "outputs/poweroff_win32.h"
#include "outputs/shellopen_win32.h"
#include "outputs/systemactions.h"

namespace temparix {

namespace {

std::string Printf(const char* format, const std::string& text) {
    char line[1024];
    std::snprintf(line, sizeof line, format, text.c_str());
    return line;
}

}  // namespace

SystemActions::SystemActions(Hooks hooks) : hooks_(std::move(hooks)) {}

SystemActions::~SystemActions() = default;

void SystemActions::RunProgram(const std::string& path) {
    hooks_.log(Printf("RunProgram(%s)", path));
    // The shell starts a program and opens a document in its program; the
    // path is one path, handed over as it stands.
    if (const int error = OpenThroughShell(path)) {
        hooks_.log(Printf("RunProgram: %s", "error " + std::to_string(error) + " from the shell"));
        hooks_.showError(hooks_.inLanguage(QT_TRANSLATE_NOOP("Keys", "T3")));
    }
}

void SystemActions::PowerOff() {
    hooks_.log("ShutDownWindows()");
    for (const std::string& text : PowerOffWindows(PowerOffSteps::System())) {
        hooks_.log(Printf("PowerOff: %s", text));
        hooks_.showInfo(text);
    }
}

}  // namespace temparix
