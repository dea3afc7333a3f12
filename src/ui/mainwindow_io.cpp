// The main window's inputs and outputs: each is a class of its own in
// inputs/ or outputs/; here they are made and given the window's hooks.

#include <QAction>
#include <QTimer>
#include <QToolButton>

#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/mainwindow.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

// Log, commands and settings must exist before this runs, because they are dereferenced while the
// objects are built. The buttons and actions named inside the hooks are looked up only when a hook
// fires, so they need to exist by then. The noise input is made separately, in CreateNoiseInput.
void MainWindow::CreateInputsAndOutputs() {
    // The text is passed as an argument to "%s", so a percent sign in it is logged as it is and
    // not read as a format.
    auto log = [this](const std::string& t) { log_->LogEvent("%s", t.c_str()); };
    auto info = [this](const std::string& t) { ShowInfo(QString::fromStdString(t)); };
    hotkeys_ = std::make_unique<Hotkeys>(
        HotkeyBackend::ForDisplay(), *commands_, *log_,
        Hotkeys::Hooks{[this] { CopyTimeToClipboard(); },
                       [this] {
                           // Unlike the T key: the menu's check mark and the caption stay.
                           settings_.i49 = !settings_.i49;
                           ApplyTransparentMode();
                       },
                       [this](const std::string& text) {
                           // A delay of 0 shows the box from the event loop, after the hotkey code
                           // has returned, instead of holding that code up inside a modal box. The
                           // text is copied into the lambda because the reference would no longer
                           // be valid by then, and naming this as context drops the call if the
                           // window is destroyed first.
                           QTimer::singleShot(
                               0, this, [this, t = QString::fromStdString(text)] { ShowInfo(t); });
                       },
                       [this](int ms, std::function<void()> step) {
                           // Precise timing is asked for explicitly: a coarse timer may be off by
                           // about 5 percent, which is 150 ms on a delay of 3000.
                           QTimer::singleShot(ms, Qt::PreciseTimer, this, std::move(step));
                       },
                       [] { return Language::IsGerman(); }});
    hotkeys_->CreateIdentifiers();
    // The serial input takes its times from counter_, the same counter the noise recorder is
    // given, so times from both are on one scale.
    serial_ = std::make_unique<SerialInput>(
        *commands_, *log_, settings_,
        SerialInput::Hooks{[this] { return counter_.read(); }, info,
                           [this](int ms, std::function<void()> step) {
                               QTimer::singleShot(ms, Qt::PreciseTimer, this, std::move(step));
                           },
                           [] { return Language::IsGerman(); }});
    // The adapter's hook only posts a message, so the command is carried out later from the event
    // loop and not inside the adapter's own call.
    adapter_ = std::make_unique<AdapterInput>(
        *commands_, programDir_.toStdString(), EventLog::DefaultFallbackDir() + "/adapter-starting",
        AdapterInput::Hooks{info, [this] { PostAppMessage(kAdapterCommand); },
                            [] { return Language::IsGerman(); }});
    // Two separate statements fix the order. As arguments of one call, the two Create() calls
    // could run in either order.
    auto soundPlayer = MediaPlayer::Create();  // first the sound's, then the speech's
    auto speechPlayer = MediaPlayer::Create();
    sound_ = std::make_unique<Sound>(
        *log_, std::move(soundPlayer), std::move(speechPlayer),
        Sound::Hooks{[this](int message) { PostAppMessage(message); }, info,
                     [this](bool on) { soundStopButton_->setVisible(on); }});
    system_ = std::make_unique<SystemActions>(SystemActions::Hooks{
        log,
        [this](const std::string& t) {
            Dialogs::ShowError(this, QStringLiteral("Error"), QString::fromStdString(t));
        },
        info,
        [](const std::string& path) {
            return Dialogs::OpenUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
        },
        [](const char* key) { return Tr(key).toStdString(); }});
    clipboard_ = std::make_unique<Clipboard>(log);
    // The message text itself serves as the key for Tr, so a text changed in the spreadsheet code
    // needs its translation entry changed too. The directory is copied into the second lambda, and
    // the backend is loaded only when that lambda is called.
    spreadsheet_ = std::make_unique<Spreadsheet>(
        // Its boxes are fixed texts, said in the program's language.
        Spreadsheet::Hooks{log, [this](const std::string& t) { ShowInfo(Tr(t.c_str())); }},
        [dir = programDir_.toStdString()] { return Spreadsheet::LoadBackend(dir); });
    update_ = std::make_unique<UpdateCheck>(
        UpdateCheck::Hooks{log, [this](bool busy) { updateAction_->setEnabled(!busy); },
                           [this](const std::string& version) { OfferNewerVersion(version); },
                           [this] { ShowInfo(Tr("Es gibt zur Zeit keine aktuellere Version.")); },
                           [this](const std::string& reason) {
                               ShowInfo(tr("Fehler: %1").arg(QString::fromStdString(reason)));
                           }});
}

void MainWindow::CopyTimeToClipboard() {
    // Both the digits as shown and the engine's seconds are handed over together with i85; no
    // choice between them is made here.
    clipboard_->CopyTime(settings_.i85, clock_->label()->text().toStdString(),
                         engine_->state().currentSeconds);
}

// The first lap's cell lives in commands_ between calls. It is copied into firstLap, passed along
// and stored back afterwards, so a cell set during one insertion is known to the next. The flag is
// inverted on the way: stopEntry true arrives as false.
void MainWindow::InsertIntoExcel(double seconds, bool stopEntry) {
    SheetCell firstLap{commands_->firstLapRow, commands_->firstLapColumn};
    spreadsheet_->InsertIntoExcel(seconds, !stopEntry, engine_->state().running,
                                  CursorRule{settings_.i102, settings_.i104, settings_.i105},
                                  firstLap);
    commands_->firstLapRow = firstLap.row;
    commands_->firstLapColumn = firstLap.column;
}

namespace {
// Read for every check, so a changed value counts at once; the program never writes it.
std::string UpdateServerOf(SettingsStore& store) {
    // Any result other than Ok selects the built-in server. Trailing slashes are then removed, so
    // "host//" becomes "host" and adding "/download/" gives a single slash; the empty test comes
    // first because back() on an empty string is undefined.
    std::string server;
    if (store.Read().ReadString(kBaseKey, "UpdateServer", server) != RegDocument::Read::Ok)
        server = kUpdateServer;
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server;
}
}  // namespace

// The outcome arrives through the hooks given to update_, so CreateInputsAndOutputs must have run
// before.
void MainWindow::CheckForUpdate() {
    update_->CheckForUpdate("temparix", UpdateServerOf(*store_));
}

void MainWindow::OfferNewerVersion(const std::string& version) {
    // The version goes in as text: nothing in it is read as a format.
    QString text = Tr("T5");
    // Only the first placeholder is replaced, and 2 is its length: in "Version %s" it is found at
    // 8. A translation without one gives -1 and is shown unchanged, without the version.
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0) text.replace(at, 2, QString::fromStdString(version));
    if (Dialogs::AskQuestion(this, text) != Dialogs::Yes) return;
    // The server is read again here, so a setting changed while the question was open already
    // counts for the download page.
    if (!Dialogs::OpenUrl(QUrl(QString::fromStdString(UpdateServerOf(*store_) + "/download/"))))
        Dialogs::ShowError(this, QStringLiteral("Error"), QStringLiteral("Error ShellExecuteEx"));
}

// After the settings are loaded and the settings dialog exists: the noise
// control shows its levels on the dialog's page.
void MainWindow::CreateNoiseInput() {
    // The recorder is built before noise_ is assigned, and its hooks go through noise_. They may
    // therefore fire only after this statement is complete; until then the pointer does not refer
    // to the new object.
    noise_ = std::make_unique<NoiseInput>(
        *commands_, *log_, settings_,
        Recorder::Create(
            this, [this] { return counter_.read(); }, counter_.frequency(),
            Recorder::Hooks{[this](const Recorder::Block& b) { noise_->OnBlock(b); },
                            [this] { noise_->OnLost(); },
                            [this](const std::string& t) { log_->LogEvent("%s", t.c_str()); }}),
        NoiseInput::Hooks{[this] { return settingsDialog_->NoiseThreshold(); },
                          [this](unsigned level, bool loud, bool stopped) {
                              settingsDialog_->ShowNoiseLevel(level, loud, stopped);
                          },
                          [this](const std::string& t) { ShowInfo(QString::fromStdString(t)); }});
}

}  // namespace temparix
