// The session's inputs and outputs: each is a class of its own in inputs/ or
// outputs/; here they are made and given the session's hooks.

#include <QTimer>

#include "inputs/adapterinput.h"
#include "inputs/displayplatform.h"
#include "inputs/hotkeys.h"
#include "inputs/noiseinput.h"
#include "inputs/serialinput.h"
#include "log/eventlog.h"
#include "outputs/clipboard.h"
#include "outputs/sound.h"
#include "outputs/spreadsheet.h"
#include "outputs/systemactions.h"
#include "outputs/updatecheck.h"
#include "session/clocksession.h"
#include "session/clockview.h"
#include "session/language.h"
#include "session/sessionjournal.h"
#include "settings/settingsstore.h"

namespace temparix {

// Builds the session's inputs and outputs and ties each one back to the session by lambdas instead
// of a pointer to the session class. Inputs receive the shared commands_ and log_, so both must
// exist before this runs; whatever they have to show or record comes back through hooks to the
// view, the journal or the log. Work that must not run inside a callback goes through PostWork or
// a timer. The update check is only prepared here, and it reads its server from the settings store
// each time it is started.
void ClockSession::CreateInputsAndOutputs() {
    // Text goes in as an argument to "%s", never as the format, so a percent sign in a message is
    // logged as it stands.
    auto log = [this](const std::string& t) { log_->LogEvent("%s", t.c_str()); };
    auto info = [this](const std::string& t) { view_->ShowInfo(t); };
    auto later = [this](int ms, std::function<void()> step) {
        QTimer::singleShot(ms, Qt::PreciseTimer, this, std::move(step));
    };
    hotkeys_ = std::make_unique<Hotkeys>(
        HotkeyBackend::ForDisplay(), *commands_, *log_,
        Hotkeys::Hooks{.copyTime = [this] { CopyTimeToClipboard(); },
                       .flipTransparency =
                           [this] {
                               // Unlike the T key: the menu's check mark and the caption stay.
                               settings_.transparent = !settings_.transparent;
                               view_->TransparencyFlipped();
                           },
                       .showInfo =
                           [this](const std::string& text) {
                               // The text is captured by value because the reference is only good
                               // for this call, while the posted work may run after it.
                               PostWork([this, text] { view_->ShowInfo(text); });
                           }});
    hotkeys_->CreateIdentifiers();
    serial_ = std::make_unique<SerialInput>(*commands_, *log_, settings_,
                                            SerialInput::Hooks{
                                                .now = [this] { return counter_.read(); },
                                                .showInfo = info,
                                                .later = later,
                                            });
    // The wake hook only posts, and looks up adapter_ when the work runs. Three hooks follow a
    // command through the journal: accepted and taken pass the whole command, taking just its
    // sequence number.
    adapter_ = std::make_unique<AdapterInput>(
        *commands_, programDir_.toStdString(), EventLog::DefaultFallbackDir() + "/adapter-starting",
        AdapterInput::Hooks{
            .showInfo = info,
            .wake = [this] { PostWork([this] { adapter_->OnAdapterCommand(); }); },
            .now = [this] { return counter_.read(); },
            // In the journal before the adapter's callback returns.
            .accepted = [this](const AdapterCommand& c) { journal_->Offered(c); },
            .taking = [this](const AdapterCommand& c) { journal_->Running(c.sequence); },
            .taken = [this](const AdapterCommand& c) { journal_->Taken(c); },
            .log = [this](const std::string& text) { log_->LogEvent("%s", text.c_str()); }});
    // Made as two named locals because C++ leaves the evaluation order of function arguments open;
    // inside the make_unique call either player could be created first.
    auto soundPlayer = MediaPlayer::Create();  // first the sound's, then the speech's
    auto speechPlayer = MediaPlayer::Create();
    sound_ = std::make_unique<Sound>(
        *log_, std::move(soundPlayer), std::move(speechPlayer),
        Sound::Hooks{.post = [this](std::function<void()> work) { PostWork(std::move(work)); },
                     .showInfo = info,
                     .showStopButton = [this](bool on) { view_->SoundStopVisible(on); }});
    system_ = std::make_unique<SystemActions>(SystemActions::Hooks{
        .log = log,
        .showError = [this](const std::string& t) { view_->ShowError(t); },
        .showInfo = info,
        .openInDesktop = [this](const std::string& path) { return view_->OpenInDesktop(path); },
        .inLanguage = [](const char* key) { return Language::Text(key).toStdString(); }});
    clipboard_ = std::make_unique<Clipboard>(log);
    // The backend is handed over as a loader, not as a ready object. The folder is copied now, so
    // a later change of programDir_ would not reach it.
    spreadsheet_ = std::make_unique<Spreadsheet>(
        // Its boxes are fixed texts, said in the program's language.
        Spreadsheet::Hooks{
            .log = log,
            .showInfo =
                [this](const std::string& t) {
                    // The text itself is the lookup key, so this hook cannot share the plain info
                    // lambda above.
                    view_->ShowInfo(Language::Text(t.c_str()).toStdString());
                },
            .post = [this](std::function<void()> work) { PostWork(std::move(work)); },
            .after =
                [this](std::chrono::milliseconds wait, std::function<void()> work) {
                    // With no timer type given, Qt takes a coarse timer for waits of 2 s or more,
                    // which may be about 5% off: up to 500 ms for a 10 s wait. The later hook
                    // above asks for a precise one.
                    QTimer::singleShot(wait, this, std::move(work));
                }},
        [dir = programDir_.toStdString()] { return Spreadsheet::LoadBackend(dir); });
    update_ = std::make_unique<UpdateCheck>(UpdateCheck::Hooks{
        .log = log,
        .busy = [this](bool busy) { view_->UpdateCheckBusy(busy); },
        .newerVersion = [this](const std::string& version) { view_->OfferNewerVersion(version); },
        .upToDate = [this] { view_->UpToDate(); },
        .failed = [this](const std::string& reason) { view_->UpdateFailed(reason); }});
    CreateNoiseInput();
}

// If called again, the new input and its recorder are built before the assignment destroys the old
// ones, so both exist for a moment.
void ClockSession::CreateNoiseInput() {
    // The recorder is created before the NoiseInput that receives it, so its hooks find noise_
    // through the session at call time and may run only once this assignment is done.
    noise_ = std::make_unique<NoiseInput>(
        *commands_, *log_, settings_,
        Recorder::Create(
            this, [this] { return counter_.read(); }, counter_.frequency(),
            Recorder::Hooks{[this](const Recorder::Block& b) { noise_->OnBlock(b); },
                            [this] { noise_->OnLost(); },
                            [this](const std::string& t) { log_->LogEvent("%s", t.c_str()); }}),
        NoiseInput::Hooks{
            .show = [this](unsigned level, bool loud,
                           bool stopped) { view_->ShowNoiseLevel(level, loud, stopped); },
            .showInfo = [this](const std::string& t) { view_->ShowInfo(t); }});
}

namespace {
// Read for every check, so a changed value counts at once; the program never writes it.
std::string UpdateServerOf(SettingsStore& store) {
    std::string server;
    // The built-in server is used only when the read reports failure; an empty value reported as
    // found stays empty. Trailing slashes then go, so "host/updates//" becomes "host/updates", and
    // the empty() test ends the loop for a value of slashes alone.
    if (!store.ReadString(kBaseKey, "UpdateServer", server)) server = kUpdateServer;
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server;
}
}  // namespace

std::string ClockSession::UpdateServer() {
    return UpdateServerOf(*store_);
}

// Needs update_ from CreateInputsAndOutputs; the outcome arrives through the hooks given there,
// not as a return value.
void ClockSession::CheckForUpdate() {
    update_->CheckForUpdate("temparix", UpdateServer());
}

}  // namespace temparix
