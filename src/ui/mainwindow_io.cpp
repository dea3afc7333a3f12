// The main window's inputs and outputs: each is a class of its own in
// inputs/ or outputs/; here they are made and given the window's hooks.

#include <QTimer>
#include <QToolButton>

#include "ui/language.h"
#include "ui/mainwindow.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

void MainWindow::CreateInputsAndOutputs() {
    hotkeys_ = std::make_unique<Hotkeys>(
        HotkeyBackend::ForDisplay(), *commands_, *log_,
        Hotkeys::Hooks{[this] { CopyTimeToClipboard(); },
                       [this] {
                           // Unlike the T key: the menu's check mark and the caption stay.
                           settings_.i49 = !settings_.i49;
                           ApplyTransparentMode();
                       },
                       [this](const std::string& text) {
                           QTimer::singleShot(
                               0, this, [this, t = QString::fromStdString(text)] { ShowInfo(t); });
                       },
                       [this](int ms, std::function<void()> step) {
                           QTimer::singleShot(ms, Qt::PreciseTimer, this, std::move(step));
                       }});
    hotkeys_->CreateIdentifiers();
    serial_ = std::make_unique<SerialInput>(
        *commands_, *log_, settings_,
        SerialInput::Hooks{
            [this] { return counter_.read(); },
            [this](const std::string& text) { ShowInfo(QString::fromStdString(text)); },
            [this](int ms, std::function<void()> step) {
                QTimer::singleShot(ms, Qt::PreciseTimer, this, std::move(step));
            }});
    adapter_ = std::make_unique<AdapterInput>(
        *commands_, programDir_.toStdString(), EventLog::DefaultFallbackDir() + "/adapter-starting",
        AdapterInput::Hooks{[this](const std::string& t) { ShowInfo(QString::fromStdString(t)); },
                            [this] { PostAppMessage(kAdapterCommand); },
                            [] { return Language::IsGerman(); }});
    auto soundPlayer = MediaPlayer::Create();  // first the sound's, then the speech's
    auto speechPlayer = MediaPlayer::Create();
    sound_ = std::make_unique<Sound>(
        *log_, std::move(soundPlayer), std::move(speechPlayer),
        Sound::Hooks{[this](int message) { PostAppMessage(message); },
                     [this](const std::string& t) { ShowInfo(QString::fromStdString(t)); },
                     [this](bool on) { soundStopButton_->setVisible(on); }});
}

// After the settings are loaded and the settings dialog exists: the noise
// control shows its levels on the dialog's page.
void MainWindow::CreateNoiseInput() {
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
