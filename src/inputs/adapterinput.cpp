/*
 * Carries commands from an adapter's callback to the clock, and tells the user when an adapter
 * fails to load or start. The callback fills the process's queue from the adapter's thread; the
 * wake hook leads to OnAdapterCommand, which takes one entry and hands it to RunCommand. The queue
 * is open from construction, before an adapter can be loaded, until StopAdapter or the destructor
 * closes it.
 */
#include "inputs/adapterinput.h"

#include <QCoreApplication>

#include "clock/commands.h"
#include "inputs/adapterqueue.h"

namespace temparix {
namespace {
// The boxes' texts, in the program's language.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(temparix::AdapterInput)
};
}  // namespace

AdapterInput::AdapterInput(Commands& commands, std::string programDir, std::string marker,
                           Hooks hooks, int stopLimitMs)
    : commands_(commands),
      hooks_(std::move(hooks)),
      library_(std::move(programDir), std::move(marker), stopLimitMs) {
    // Passes the members, since the hooks parameter has been moved from by now.
    AdapterQueue::Process().Open(hooks_.wake, hooks_.now, hooks_.accepted);
}

AdapterInput::~AdapterInput() {
    AdapterQueue::Process().Close();
}

namespace {
const char* const kStopHung =
    "Adapter: its stop request did not return within 2 s; the program goes on without it.";
}  // namespace

void AdapterInput::LoadAdapter(const std::string& name, const std::string& profile, bool chosen) {
    // Asked here so that a hung stop can be reported: Load also sends the request but drops its
    // answer. After this call started() is false, so Load's own request returns at once.
    if (library_.started() && !library_.StopRequest()) {
        if (hooks_.log) hooks_.log(kStopHung);
        hooks_.showInfo(Texts::tr("Der Adapter hat auf seine Beendigung nicht innerhalb von 2 s "
                                  "geantwortet; er läuft weiter, ohne dass das Programm auf "
                                  "ihn wartet.")
                            .toStdString());
    }
    const AdapterLoad load = library_.Load(name, profile, AdapterCallback, chosen);
    switch (load.kind) {
        case AdapterLoad::LoadFailed:
            hooks_.showInfo("Fehler beim Laden der AdapterDll: " + load.detail);
            break;
        case AdapterLoad::NoStart:
            hooks_.showInfo("Fehler beim Laden der Adapter-Start-Funktion.");
            break;
        case AdapterLoad::StartFailed:
            hooks_.showInfo("DllStart-Funktion gibt " + std::to_string(load.result) + " zurück.");
            break;
        case AdapterLoad::CrashedBefore:
            hooks_.showInfo(
                Texts::tr("Der Adapter %1 ist beim Starten abgestürzt und wird nicht mehr geladen, "
                          "bis Sie ihn in den Einstellungen erneut wählen.")
                    .arg(QString::fromStdString(name))
                    .toStdString());
            break;
        case AdapterLoad::None:
        case AdapterLoad::Started:
            break;
    }
}

void AdapterInput::StopAdapter() {
    // Closed first, so commands the adapter still sends while it stops are refused.
    AdapterQueue::Process().Close();
    // The program ends without an adapter that does not end: logged, as no box
    // can be shown any more.
    if (!library_.StopRequest() && hooks_.log) hooks_.log(kStopHung);
}

void AdapterInput::OnAdapterCommand() {
    // A wake-up that arrives after the queue was closed finds nothing to take and does nothing.
    if (auto next = AdapterQueue::Process().Take()) {
        if (hooks_.taking) hooks_.taking(*next);
        RunCommand(commands_, next->command, next->moment);
        if (hooks_.taken) hooks_.taken(*next);
    }
}

void AdapterInput::RunCommand(Commands& commands, int command, std::optional<int64_t> moment) {
    switch (command) {
        // Codes 1 and 2 look at the clock first because StartStop toggles: a second 1 while the
        // clock runs does nothing, where 5 would stop it.
        case 1:
            if (!commands.clockRunning()) commands.StartStop(moment);
            break;
        case 2:
            if (commands.clockRunning()) commands.StartStop(moment);
            break;
        case 3:
            commands.ResetClock(false, moment);
            break;
        case 4:
            commands.TakeLap(false, moment);
            break;
        case 5:
            commands.StartStop(moment);
            break;
        default:
            break;
    }
}

}  // namespace temparix
