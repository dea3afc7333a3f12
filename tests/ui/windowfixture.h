#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "fakes/portable.h"
#include "fakes/sessionwindow.h"
#include "fakes/tempdir.h"
#include "log/eventlog.h"
#include "session/language.h"
#include "session/qttimerservice.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"

namespace temparix::test {

// A program folder with the fonts, a settings file and a window over them.
// Boxes are answered by the test; URLs are collected, not opened.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest() {
        // The desktop's own places (the autostart folder) lie in the test's folder too, and
        // so does the state folder: the adapter's start marker there must not be another
        // test's, running beside this one.
        const char* config = std::getenv(ConfigHomeVariable());
        if (config) savedConfigHome = config;
        SetEnv(ConfigHomeVariable(), dir / "xdg");
        const char* state = std::getenv(StateHomeVariable());
        if (state) savedStateHome = state;
        SetEnv(StateHomeVariable(), dir / "state");
        for (const char* font : {"DIGIRU__.TTF", "DIGITALDREAM.TTF"})
            std::filesystem::copy_file(std::string(TEMPARIX_SOURCE_DIR "/data/fonts/") + font,
                                       dir / font);
        WriteFile(dir / "Temparix-de.html", "<p>Hilfe</p>");
        Dialogs::SetResponder([this](const BoxRequest& box) {
            boxes.push_back(box.text);
            return answer;
        });
        // The usage notice and every other dialog close at once unless a test plays them.
        Dialogs::SetRunner([this](QDialog& dialog) {
            dialogs.push_back(dialog.objectName());
            return play ? play(dialog) : 0;
        });
        Dialogs::SetUrlOpener([this](const QUrl& url) {
            urls.push_back(url);
            return true;
        });
    }
    ~WindowTest() override {
        window.reset();
        Dialogs::SetResponder({});
        Dialogs::SetRunner({});
        Dialogs::SetUrlOpener({});
        Dialogs::SetPicker({});
        Language::Set("deutsch");
        if (savedConfigHome)
            SetEnv(ConfigHomeVariable(), *savedConfigHome);
        else
            UnsetEnv(ConfigHomeVariable());
        if (savedStateHome)
            SetEnv(StateHomeVariable(), *savedStateHome);
        else
            UnsetEnv(StateHomeVariable());
    }

    MainWindow& Open(std::vector<std::string> arguments = {"-log"}) {
        Make(std::move(arguments));
        window->show();
        QCoreApplication::processEvents();  // the deferred start-up steps
        return *window;
    }
    // Made as the program makes it, not shown yet.
    MainWindow& Make(std::vector<std::string> arguments = {"-log"}) {
        const CommandLine line = ParseCommandLine(arguments);
        window.Make(ClockSession::StartOptions{.logging = line.logging,
                                               .profileSuffix = line.profileSuffix,
                                               .counter = counter,
                                               .journal = false,
                                               .restore = false,
                                               .journalFolder = {}},
                    QString::fromStdString(dir.path()), QString::fromStdString(settingsPath()));
        return *window;
    }
    std::string settingsPath() const { return dir / "config/user.reg"; }

    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(dir / "Temparix.log"));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line.size() > 25 ? line.substr(25) : line);
        }
        return lines;
    }
    // The menu entry showing `text`, or nullptr.
    QAction* Entry(const QString& text) {
        for (QAction* a : window->findChildren<QAction*>())
            if (a->text() == text) return a;
        return nullptr;
    }
    template <class T>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    TempDir dir;
    SessionWindow window;
    std::vector<QString> boxes;
    std::vector<QUrl> urls;
    int answer = Dialogs::Ok;
    std::vector<QString> dialogs;
    std::function<int(QDialog&)> play;
    std::optional<std::string> savedConfigHome;
    std::optional<std::string> savedStateHome;
    Counter* counter = nullptr;  // the window's clock; the system's when none
};

}  // namespace temparix::test
