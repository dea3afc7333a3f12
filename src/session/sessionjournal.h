#pragma once

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clock/commands.h"
#include "journal/journal.h"
#include "journal/seencommands.h"

namespace temparix {

class ClockEngine;
class Counter;
class EventLog;
class JournalFile;
class LapList;
struct AdapterCommand;
struct Settings;

// The settings the journal keeps, from and into the running ones.
JournalSettings JournalSettingsOf(const Settings& settings);
void ApplyJournalSettings(const JournalSettings& journaled, Settings& settings);

// The session's journal: what the clock does goes to a file as it happens,
// and a session the program or the machine lost is found at the next start,
// set aside, and offered back. Bringing it back is the session's part (the
// `restore` hook); what comes while the question is open waits for it.
class SessionJournal {
    Q_DECLARE_TR_FUNCTIONS(temparix::ClockSession)

  public:
    // What the journal reads of the session.
    struct Parts {
        const ClockEngine& engine;
        const Settings& settings;
        const LapList& laps;
        Counter& counter;
        const std::string& profile;
        Commands& commands;
        EventLog& log;
    };
    struct Hooks {
        std::function<void(const std::string&)> showInfo;  // a box, said on the clock's thread
        std::function<void(std::function<void()>)> post;   // work for the clock's thread
        std::function<bool(const QString&)> askToRestore;  // the question; true for yes
        std::function<void(const JournalState&)> restore;  // brings the session back
    };

    // `folder`: where the journals are (empty: the user's state folder).
    SessionJournal(Parts parts, Hooks hooks, std::string folder);
    ~SessionJournal();

    // Takes the journal of the profile; after an unclean end, sets the old
    // one aside and offers it back (or brings it back unasked with
    // `restoreUnasked`). Said in a box when the journal cannot be kept.
    void Begin(bool restoreUnasked);
    // The clean end: the session as it stands, and the closing record.
    void Close();
    JournalFile* file() { return file_.get(); }

    // The session as the journal would describe it now.
    JournalState Now() const;
    void Record(JournalKind kind, bool urgent = false);
    // The clock changed through the command path.
    void ClockChanged(CommandHost::Change change);
    // The kept settings, recorded when they changed.
    void SettingsIfChanged();
    // A standing clock that moved, or a run that began or ended outside the
    // commands (a stop time reached).
    void IfMoved();
    // An input's command was accepted (from its own thread): it is in the
    // journal before the input is answered.
    void Offered(const AdapterCommand& command);
    // The same for a command that came with the sender's id (a station's, a
    // client's), which is kept with it: false, and nothing kept, when that
    // id was taken before, in this run or one the journal remembers. Where
    // the journal has no command for it (`command` 0), only the id is kept.
    bool Offered(const AdapterCommand& command, const std::string& id);
    bool Seen(const std::string& id) const;
    // A station's side: a command of its inputs sent to the clock, its
    // moment on this counter; the clock's answer that it has it.
    void Forward(const std::string& id, int32_t command, int64_t moment);
    void Forwarded(const std::string& id);
    // What the last session sent and its clock did not confirm, its moments
    // on this run's counter; the station sends it again.
    const std::vector<JournalState::Waiting>& forwarded() const { return forwarded_; }
    // The command runs now: the first record of what it does names it.
    void Running(uint64_t sequence) { running_ = sequence; }
    // It ran; one that did nothing is marked taken here.
    void Taken(const AdapterCommand& command);
    // While a session is brought back nothing is recorded.
    bool quiet() const { return quiet_; }
    void SetQuiet(bool quiet) { quiet_ = quiet; }

  private:
    JournalClock ClockNow() const;
    static JournalRecord OfferedRecordOf(const AdapterCommand& command, const std::string& id);
    void Failed(const std::string& why);
    // Copies the journal aside with its laps as CSV; the copies' path without
    // ".journal", or empty when nothing could be written.
    std::string SetAside(const std::string& bytes, const JournalState& state);
    void KeepNewestAside(const std::string& stem);
    QString RestoreQuestion(const JournalState& state, bool sameBoot) const;

    Parts parts_;
    Hooks hooks_;
    std::string folder_, path_;
    std::string asideStem_;  // where the last unclean session was set aside, sans ".journal"
    std::unique_ptr<JournalFile> file_;
    // The journal as the inputs' threads see it: set once it has begun,
    // cleared under the lock before it closes.
    mutable std::mutex offerLock_;
    std::atomic<JournalFile*> offerFile_{nullptr};
    SeenCommands seen_;  // under offerLock_
    std::vector<JournalState::Waiting> forwarded_;
    JournalSettings journaledSettings_;
    JournalClock journaledClock_;
    bool quiet_ = false;
    uint64_t running_ = 0;
};

}  // namespace temparix
