#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "clock/timeformat.h"
#include "inputs/adapterinput.h"
#include "journal/journalfile.h"
#include "log/eventlog.h"
#include "platform/files.h"
#include "session/sessionjournal.h"

namespace temparix {

// Copies the same nine fields as ApplyJournalSettings, the other way round. A field added to only
// one of the two would be journaled and not restored, or restored from a value nobody recorded.
JournalSettings JournalSettingsOf(const Settings& s) {
    JournalSettings j;
    j.hourDigits = s.hourDigits;
    j.subdivision = s.secondSubdivision;
    j.tenths = s.showTenths;
    j.hundredths = s.showHundredths;
    j.thousandths = s.showThousandths;
    j.presetHours = s.presetHours;
    j.presetMinutes = s.presetMinutes;
    j.presetSeconds = s.presetSeconds;
    j.presetHundredths = s.presetHundredths;
    return j;
}

void ApplyJournalSettings(const JournalSettings& j, Settings& s) {
    s.hourDigits = j.hourDigits;
    s.secondSubdivision = j.subdivision;
    s.showTenths = j.tenths;
    s.showHundredths = j.hundredths;
    s.showThousandths = j.thousandths;
    s.presetHours = j.presetHours;
    s.presetMinutes = j.presetMinutes;
    s.presetSeconds = j.presetSeconds;
    s.presetHundredths = j.presetHundredths;
}

namespace {

TimeFormat FormatOf(const JournalSettings& j) {
    return TimeFormat{j.hourDigits, j.subdivision, j.tenths, j.hundredths, j.thousandths};
}

// An empty suffix gives session.journal, the suffix 2 gives session-2.journal. SetJournalAside
// cuts the ending off by its length, so the name has to end in .journal.
std::string JournalFileName(const std::string& suffix) {
    return suffix.empty() ? "session.journal" : "session-" + suffix + ".journal";
}

}  // namespace

SessionJournal::SessionJournal(Parts parts, Hooks hooks, std::string folder)
    : parts_(parts), hooks_(std::move(hooks)), folder_(std::move(folder)) {}

SessionJournal::~SessionJournal() = default;

JournalClock SessionJournal::ClockNow() const {
    const ClockState& s = parts_.engine.state();
    JournalClock c;
    c.running = s.running;
    c.countUp = parts_.engine.countUp();
    c.counter = s.lastCounter;
    c.value = s.currentSeconds;
    c.lapStart = s.lapStart;
    // The wall clock at the counter reading the value holds at.
    c.wall = WallNanoseconds();
    const int64_t frequency = parts_.counter.frequency();
    if (const std::optional<int64_t> now = parts_.counter.read(); now && frequency > 0)
        c.wall -= static_cast<int64_t>(static_cast<double>(*now - s.lastCounter) * 1e9 /
                                       static_cast<double>(frequency));
    return c;
}

JournalState SessionJournal::Now() const {
    JournalState state;
    state.begun = true;
    state.bootId = CurrentBootId();
    state.frequency = parts_.counter.frequency();
    state.profile = parts_.profile;
    state.settings = JournalSettingsOf(parts_.settings);
    state.clock = ClockNow();
    state.lapCounter = parts_.laps.counter();
    for (const LapList::Line& line : parts_.laps.lines())
        state.laps.push_back({line.number, line.seconds, line.split, line.display, line.lap});
    {
        std::lock_guard<std::mutex> hold(offerLock_);
        state.seen = seen_;
    }
    state.forwarded = forwarded_;
    return state;
}

void SessionJournal::Record(JournalKind kind, bool urgent) {
    if (!file_ || quiet_) return;
    JournalRecord r;
    r.kind = kind;
    r.clock = ClockNow();
    if (kind == JournalKind::Profile) r.profile = parts_.profile;
    if (kind == JournalKind::Settings) r.settings = journaledSettings_;
    if (running_ != 0 && (kind == JournalKind::Start || kind == JournalKind::Stop ||
                          kind == JournalKind::Lap || kind == JournalKind::Reset)) {
        r.command.sequence = running_;
        running_ = 0;
    }
    if (kind == JournalKind::Lap && !parts_.laps.lines().empty()) {
        const LapList::Line& line = parts_.laps.lines().back();
        r.lap = {line.number, line.seconds, line.split, line.display, line.lap};
    }
    journaledClock_ = r.clock;
    file_->Append(r, urgent);
}

void SessionJournal::Offered(const AdapterCommand& command) {
    std::lock_guard<std::mutex> hold(offerLock_);
    JournalFile* journal = offerFile_.load();
    if (!journal) return;
    journal->Append(OfferedRecordOf(command, {}));
}

JournalRecord SessionJournal::OfferedRecordOf(const AdapterCommand& command,
                                              const std::string& id) {
    JournalRecord r;
    r.kind = JournalKind::Offered;
    r.command = {command.sequence, command.command};
    if (command.moment) r.clock.counter = *command.moment;
    r.clock.wall = WallNanoseconds();
    r.id = id;
    return r;
}

bool SessionJournal::Offered(const AdapterCommand& command, const std::string& id) {
    if (id.empty()) {
        if (command.command != 0) Offered(command);
        return true;
    }
    std::lock_guard<std::mutex> hold(offerLock_);
    if (!seen_.Add(id)) return false;
    JournalFile* journal = offerFile_.load();
    if (!journal) return true;
    if (command.command != 0) {
        journal->Append(OfferedRecordOf(command, id));
    } else {
        JournalRecord r;
        r.kind = JournalKind::Seen;
        r.id = SeenCommands::LineOf(id);
        journal->Append(r);
    }
    return true;
}

bool SessionJournal::Seen(const std::string& id) const {
    std::lock_guard<std::mutex> hold(offerLock_);
    return !id.empty() && seen_.Has(id);
}

void SessionJournal::Forward(const std::string& id, int32_t command, int64_t moment) {
    JournalState::Waiting w{id, command, {}};
    w.moment.counter = moment;
    w.moment.wall = WallNanoseconds();
    forwarded_.push_back(w);
    if (file_) file_->Append(ForwardRecord(w), true);
}

void SessionJournal::Forwarded(const std::string& id) {
    const size_t before = forwarded_.size();
    std::erase_if(forwarded_, [&](const JournalState::Waiting& w) { return w.id == id; });
    if (forwarded_.size() == before || !file_) return;
    JournalRecord r;
    r.kind = JournalKind::Forwarded;
    r.id = id;
    file_->Append(r);
}

void SessionJournal::Taken(const AdapterCommand& command) {
    // Taken already by the record of what it did; a command that did
    // nothing (a lap while the clock stands) is marked taken here.
    const bool recorded = running_ != command.sequence;
    running_ = 0;
    if (!file_ || quiet_ || recorded) return;
    JournalRecord r;
    r.kind = JournalKind::Taken;
    r.clock = ClockNow();
    r.command = {command.sequence, command.command};
    file_->Append(r);
}

void SessionJournal::ClockChanged(CommandHost::Change change) {
    if (!file_ || quiet_) return;
    SettingsIfChanged();
    switch (change) {
        case CommandHost::Change::Started:
            Record(JournalKind::Start, true);
            break;
        case CommandHost::Change::Stopped:
            Record(JournalKind::Stop, true);
            break;
        case CommandHost::Change::Lap:
            Record(JournalKind::Lap);
            break;
        case CommandHost::Change::LapsCleared:
            Record(JournalKind::LapsCleared);
            break;
        case CommandHost::Change::Reset:
            Record(JournalKind::Reset, true);
            // The journal starts again from here: the session as it stands.
            file_->Compact(SnapshotRecords(Now()));
            break;
    }
}

void SessionJournal::SettingsIfChanged() {
    if (!file_ || quiet_) return;
    const JournalSettings now = JournalSettingsOf(parts_.settings);
    if (now == journaledSettings_) return;
    journaledSettings_ = now;
    Record(JournalKind::Settings);
}

void SessionJournal::IfMoved() {
    if (!file_ || quiet_) return;
    const ClockState& s = parts_.engine.state();
    // A running clock's progress needs no record; a standing clock that
    // moved (a stop time reached, the time zeroed) or a run that began or
    // ended outside the commands does.
    if (s.running == journaledClock_.running &&
        (s.running || s.currentSeconds == journaledClock_.value))
        return;
    Record(s.running ? JournalKind::Start : JournalKind::Stop, true);
}

namespace {
// The system's texts for the failures a journal meets, in the program's
// language (the system gives them in English whatever the program speaks).
struct SystemText {
    const char* english;
    const char* german;
};
constexpr SystemText kSystemTexts[] = {
    {"No space left on device",
     QT_TRANSLATE_NOOP("temparix::ClockSession", "Kein Platz mehr auf dem Datenträger")},
    {"Disk quota exceeded", QT_TRANSLATE_NOOP("temparix::ClockSession",
                                              "Das Kontingent auf dem Datenträger ist erschöpft")},
    {"Permission denied", QT_TRANSLATE_NOOP("temparix::ClockSession", "Keine Berechtigung")},
    {"Read-only file system",
     QT_TRANSLATE_NOOP("temparix::ClockSession", "Das Dateisystem ist nur lesbar")},
    {"Too many levels of symbolic links",
     QT_TRANSLATE_NOOP("temparix::ClockSession", "Zu viele Ebenen symbolischer Verknüpfungen")},
    {"Not a directory", QT_TRANSLATE_NOOP("temparix::ClockSession", "Kein Ordner")},
    {"Is a directory", QT_TRANSLATE_NOOP("temparix::ClockSession", "Ist ein Ordner")},
    {"No such file or directory",
     QT_TRANSLATE_NOOP("temparix::ClockSession", "Datei oder Ordner nicht vorhanden")},
    {"Input/output error", QT_TRANSLATE_NOOP("temparix::ClockSession", "Ein-/Ausgabefehler")},
    {"File too large", QT_TRANSLATE_NOOP("temparix::ClockSession", "Die Datei ist zu groß")},
};

QString InProgramLanguage(const std::string& why) {
    QString text = QString::fromStdString(why);
    for (const SystemText& t : kSystemTexts)
        text.replace(QLatin1String(t.english), SessionJournal::tr(t.german));
    return text;
}
}  // namespace

void SessionJournal::Failed(const std::string& why) {
    parts_.log.LogEvent("Journal: %s", why.c_str());
    hooks_.showInfo(tr("Das Journal kann nicht geschrieben werden (%1). Die Uhr läuft weiter, "
                       "aber bricht das Programm ab, ist die Sitzung verloren.")
                        .arg(InProgramLanguage(why))
                        .toStdString());
}

std::string SessionJournal::SetAside(const std::string& bytes, const JournalState& state) {
    const std::string stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")).toStdString();
    const std::string stem =
        path_.substr(0, path_.size() - std::string(".journal").size()) + "-" + stamp;
    // Two unclean ends in one second keep both copies. Each copy is a new
    // file of the user's alone, never written through a link planted under a
    // name that can be foreseen (the folder is the user's: OpenJournal).
    std::string base = stem;
    int error = EEXIST;
    for (int n = 2; error == EEXIST && n < 1000; ++n) {
        error = WriteNewPrivateFile(base + ".csv", "");
        if (error == 0) {
            error = WriteNewPrivateFile(base + ".journal", bytes);
            if (error != 0) std::remove((base + ".csv").c_str());
        }
        if (error == EEXIST) base = stem + "-" + std::to_string(n);
    }
    if (error != 0) {
        parts_.log.LogEvent("Journal: %s could not be written.", (base + ".journal").c_str());
        return {};
    }
    if (!state.laps.empty()) {
        LapList list;
        std::vector<LapList::Line> lines;
        for (const JournalLap& lap : state.laps)
            lines.push_back({lap.number, lap.display, lap.lap, lap.seconds, lap.split});
        list.Restore(std::move(lines), state.lapCounter);
        std::string lastName;
        if (auto failure = SaveLapList(list, base + ".csv", 1, lastName))
            parts_.log.LogEvent("Journal: %s", failure->c_str());
    } else {
        std::remove((base + ".csv").c_str());  // no laps: no list beside it
    }
    KeepNewestAside(path_.substr(0, path_.size() - std::string(".journal").size()));
    return base;
}

void SessionJournal::KeepNewestAside(const std::string& stem) {
    // Killed again and again at the question, the copies would pile up (a
    // long race is large): the newest few are kept, by their time stamps.
    constexpr size_t kKept = 3;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(stem).parent_path();
    const std::string prefix = fs::path(stem).filename().string() + "-";
    std::vector<std::string> copies;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, error)) {
        const std::string name = e.path().filename().string();
        // stem-YYYY-MM-DD-hhmmss[-n].journal: not another profile's (stem-3-...).
        const auto digit = [&](size_t i) {
            return i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]));
        };
        const size_t at = prefix.size();
        if (name.rfind(prefix, 0) == 0 && e.path().extension() == ".journal" && digit(at) &&
            digit(at + 1) && digit(at + 2) && digit(at + 3) && name.size() > at + 4 &&
            name[at + 4] == '-')
            copies.push_back(e.path().string());
    }
    if (copies.size() <= kKept) return;
    std::sort(copies.begin(), copies.end());
    for (size_t i = 0; i + kKept < copies.size(); ++i) {
        std::remove(copies[i].c_str());
        std::remove((copies[i].substr(0, copies[i].size() - 8) + ".csv").c_str());
    }
}

namespace {
// A path as a box shows it: a line may break after any "/" but the leading
// one, which would leave the "/" alone at the end of a line.
QString ShownPath(const std::string& path) {
    QString shown = QString::fromStdString(path);
    if (shown.startsWith(QLatin1Char('/'))) shown.insert(1, QChar(0x2060));  // word joiner
    return shown;
}
}  // namespace

QString SessionJournal::RestoreQuestion(const JournalState& state, bool sameBoot) const {
    char shown[kTimeTextSize];
    double value = state.clock.value;
    if (state.clock.running) {
        // As it stands now, for the question; the clock itself does the exact sum.
        double elapsed = 0;
        if (sameBoot) {
            const std::optional<int64_t> now = parts_.counter.read();
            if (now && state.frequency > 0)
                elapsed = static_cast<double>(*now - state.clock.counter) /
                          static_cast<double>(state.frequency);
        } else {
            elapsed = static_cast<double>(WallNanoseconds() - state.clock.wall) / 1e9;
        }
        if (elapsed < 0) elapsed = 0;
        value += state.clock.countUp ? elapsed : -elapsed;
    }
    FormatDisplayTime(value, FormatOf(state.settings), shown, sizeof shown);
    const QString time = QString::fromUtf8(shown);
    QString clock;
    if (!state.clock.running)
        clock = tr("Die Uhr stand bei %1.").arg(time);
    else if (sameBoot)
        clock = tr("Die Uhr lief und läuft weiter: jetzt %1, gezählt mit dem Zähler dieses "
                   "Systemstarts (nur das Programm war beendet).")
                    .arg(time);
    else
        clock = tr("Die Uhr lief und läuft weiter: jetzt %1, gezählt nach der Systemuhr (der "
                   "Rechner wurde inzwischen neu gestartet).")
                    .arg(time);
    const QString laps = tr("Gesicherte Zwischenzeiten: %1.").arg(state.laps.size());
    // Only a copy that was written is named (a full disk may have kept it).
    if (asideStem_.empty())
        return tr("Temparix wurde zuletzt nicht regulär beendet.\n\n%1\n%2\n\nSoll die Sitzung "
                  "wiederhergestellt werden? Wenn nicht, geht sie verloren: sie konnte nicht "
                  "beiseitegelegt werden.")
            .arg(laps, clock);
    return tr("Temparix wurde zuletzt nicht regulär beendet.\n\n%1\n%2\n\nSoll die Sitzung "
              "wiederhergestellt werden? Wenn nicht, bleibt sie als %3 erhalten (die "
              "Zwischenzeiten als CSV daneben).")
        .arg(laps, clock, ShownPath(asideStem_ + ".journal"));
}

void SessionJournal::Begin(bool restoreUnasked) {
    const std::string folder = folder_.empty() ? DefaultJournalFolder() : folder_;
    path_ = folder + "/" + JournalFileName(parts_.profile);
    file_ = std::make_unique<JournalFile>(JournalFile::Hooks{
        .failed = [this](const std::string& why) { hooks_.post([this, why] { Failed(why); }); },
        .synced = nullptr});
    std::string why;
    const std::optional<std::string> bytes = file_->Open(path_, why);
    if (!bytes) {
        const bool heldElsewhere = file_->heldElsewhere();
        file_.reset();
        if (heldElsewhere) {
            parts_.log.LogEvent("Journal: %s; this instance keeps none.", why.c_str());
            // Said where the user sees it, once per start.
            hooks_.showInfo(tr("Temparix läuft mit diesem Profil schon einmal; diese zweite "
                               "Instanz führt kein Journal, ihre Sitzung kann nach einem Absturz "
                               "nicht wiederhergestellt werden.")
                                .toStdString());
        } else {
            Failed(why);
        }
        return;
    }
    const JournalRead read = ReadJournal(*bytes);
    const JournalState found = FoldJournal(read.records);
    const bool clean = bytes->empty() || (found.begun && found.closed && read.damage.empty());
    const bool offer = !clean && found.WorthRestoring();
    if (!read.damage.empty())
        parts_.log.LogEvent("Journal: %s holds %s; %zu records before it are read.", path_.c_str(),
                            read.damage.c_str(), read.records.size());
    if (!clean && (offer || !read.damage.empty() || !found.begun))
        asideStem_ = SetAside(*bytes, found);
    // Nothing in it can be brought back; it stays for a look. Said once the
    // new journal has begun: what is done while the box is open is kept.
    std::string unreadable;
    if (!clean && !found.begun && !bytes->empty()) {
        const QString where =
            asideStem_.empty() ? tr("Es konnte nicht beiseitegelegt werden.")
                               : tr("Es liegt unter %1.").arg(ShownPath(asideStem_ + ".journal"));
        unreadable = (read.newerVersion
                          ? tr("Das Journal der letzten Sitzung stammt von einer neueren Version "
                               "und kann nicht gelesen werden. %1")
                          : tr("Das Journal der letzten Sitzung ist beschädigt und kann nicht "
                               "gelesen werden. %1"))
                         .arg(where)
                         .toStdString();
    }

    // The old journal stays in place until the new one replaces it, after
    // the answer: killed while asking or restoring, the next start finds it again.
    bool restore = false;
    const bool sameBoot = !found.bootId.empty() && found.bootId == CurrentBootId() &&
                          found.frequency == parts_.counter.frequency();
    // The ids taken and a station's unconfirmed commands are carried over
    // whatever becomes of the session: a peer may send either again.
    {
        // With those taken before the journal began (a station quick off the mark).
        std::lock_guard<std::mutex> hold(offerLock_);
        SeenCommands carried = found.seen;
        for (const std::string& line : seen_.Lines()) carried.AddLine(line);
        seen_ = std::move(carried);
    }
    std::vector<JournalState::Waiting> carried = found.forwarded;
    if (!sameBoot) {
        // The counter began again with the machine: the moments by the wall clock.
        const std::optional<int64_t> now = parts_.counter.read();
        const int64_t wall = WallNanoseconds();
        for (JournalState::Waiting& w : carried)
            w.moment.counter = now.value_or(0) -
                               static_cast<int64_t>(static_cast<long double>(wall - w.moment.wall) *
                                                    parts_.counter.frequency() / 1e9L);
    }
    // Then what this run sent before its journal began.
    carried.insert(carried.end(), forwarded_.begin(), forwarded_.end());
    forwarded_ = std::move(carried);
    if (offer) {
        restore = restoreUnasked;
        if (!restore) {
            // What comes meanwhile waits for the answer, and then acts on
            // the session the answer leaves, each as of its own moment.
            const Commands::ModalScope modal(parts_.commands);
            parts_.commands.Hold(true);
            restore = hooks_.askToRestore(RestoreQuestion(found, sameBoot));
            parts_.commands.Hold(false);
        }
        if (restore) hooks_.restore(found);
    }

    journaledSettings_ = JournalSettingsOf(parts_.settings);
    const bool begun = file_->Begin(SnapshotRecords(Now()), why);
    if (begun) {
        journaledClock_ = ClockNow();
        offerFile_ = file_.get();
    } else {
        file_.reset();  // the old journal and what was set aside stay
    }
    // What came during the question, now in the journal like anything else.
    parts_.commands.RunHeld();
    if (!begun) Failed(why);
    if (!unreadable.empty()) hooks_.showInfo(unreadable);
    if (!begun || !offer) return;
    if (restore) {
        parts_.log.LogEvent("Journal: the session of %s is restored (%s).", path_.c_str(),
                            sameBoot ? "same boot" : "after a restart of the machine");
        if (!asideStem_.empty()) {
            std::remove((asideStem_ + ".journal").c_str());
            std::remove((asideStem_ + ".csv").c_str());
            asideStem_.clear();
        }
    } else {
        parts_.log.LogEvent("Journal: the session is not restored; it is kept as %s.journal.",
                            asideStem_.c_str());
    }
}

void SessionJournal::Close() {
    {
        std::lock_guard<std::mutex> hold(offerLock_);
        offerFile_ = nullptr;
    }
    if (!file_) return;
    file_->Close(SnapshotRecords(Now()));
    file_.reset();
}

}  // namespace temparix
