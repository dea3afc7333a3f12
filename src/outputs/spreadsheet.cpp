#include "outputs/spreadsheet.h"

#include <QCoreApplication>
#include <QLibrary>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "outputs/clipboard.h"

namespace temparix {

CellStep StepOfMove(int index) {
    static constexpr CellStep kMoves[] = {{0, 0}, {1, 0},  {2, 0},  {-1, 0}, {-2, 0}, {0, 1},
                                          {0, 2}, {0, -1}, {0, -2}, {1, 1},  {-1, -1}};
    if (index < 0 || index >= static_cast<int>(std::size(kMoves))) return {};
    return kMoves[index];
}

std::optional<SheetCell> CursorTarget(SheetCell cell, bool atLap, bool running,
                                      const CursorRule& rule, SheetCell& firstLap) {
    if (!atLap) {
        const CellStep step = StepOfMove(rule.stopMove);
        if (step.row == 0 && step.column == 0) return std::nullopt;
        return SheetCell{cell.row + step.row, cell.column + step.column};
    }
    if (firstLap.row == 0 && firstLap.column == 0) firstLap = cell;
    const CellStep step = StepOfMove(rule.lapMove);
    if (step.row == 0 && step.column == 0) return std::nullopt;
    if (running || !rule.newLineAtFinalLap)
        return SheetCell{cell.row + step.row, cell.column + step.column};
    // The final lap at Stop: the next series starts beside the first lap.
    if (firstLap.row <= 0 || firstLap.column <= 0) return std::nullopt;
    if (step.column == 0) return SheetCell{firstLap.row, cell.column + (step.row > 0 ? 1 : -1)};
    if (step.row == 0) return SheetCell{cell.row + (step.column > 0 ? 1 : -1), firstLap.column};
    return std::nullopt;
}

// One thread makes every entry, so the office's bridge lives on one thread;
// it and the backend outlive the Spreadsheet while an entry still hangs.
struct Spreadsheet::Shared {
    std::unique_ptr<SheetBackend> backend;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool quit = false;
    bool ended = false;  // the thread has left its loop
    std::condition_variable endedChanged;

    void Run() {
        for (;;) {
            std::function<void()> next;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return quit || !jobs.empty(); });
                if (jobs.empty()) break;
                next = std::move(jobs.front());
                jobs.pop_front();
            }
            next();
        }
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        endedChanged.notify_all();
    }
    void Push(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }
};

// What one entry did: its log lines, the box it asks for, the first lap's cell.
struct Spreadsheet::Outcome {
    std::vector<std::string> log;
    std::string box;
    SheetCell firstLap;
    bool connected = false;  // the office answered the connection
};

Spreadsheet::Spreadsheet(Hooks hooks, BackendFactory factory, std::chrono::milliseconds limit)
    : hooks_(std::move(hooks)),
      factory_(std::move(factory)),
      limit_(limit),
      shared_(std::make_shared<Shared>()),
      alive_(std::make_shared<bool>(true)) {}

Spreadsheet::~Spreadsheet() {
    *alive_ = false;
    if (!worker_.joinable()) return;
    // What still waits goes in at the end as well, without its report.
    for (const Entry& entry : waiting_) {
        if (entry.newRun) {
            firstLap_ = {};
            continue;
        }
        shared_->Push([shared = shared_.get(), entry, firstLap = firstLap_] {
            (void)Enter(shared->backend.get(), entry, firstLap);
        });
    }
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->quit = true;
    shared_->wake.notify_one();
    // The end waits for the office no longer than an entry would; a thread
    // still held by it then is left to it (it holds what it works on).
    if (shared_->endedChanged.wait_for(lock, limit_, [this] { return shared_->ended; })) {
        lock.unlock();
        worker_.join();
    } else {
        lock.unlock();
        worker_.detach();
    }
}

namespace {
constexpr const char* kNotAnswering = QT_TRANSLATE_NOOP("Keys", "Excel antwortet nicht!");
constexpr std::chrono::milliseconds kFirstContact{10000};
}  // namespace

Spreadsheet::Outcome Spreadsheet::NotAnswering() {
    return {{std::string("InsertIntoExcel: ") + kNotAnswering}, kNotAnswering, {}, false};
}

void Spreadsheet::EnterTime(double seconds, bool atLap, bool running, const CursorRule& rule) {
    if (!made_) {
        made_ = true;
        shared_->backend = factory_();
        worker_ = std::thread([shared = shared_] { shared->Run(); });
    }
    // The entry in the office's hands is past its limit: this one would wait behind it.
    if (hung_) return Report(NotAnswering());
    waiting_.push_back({seconds, atLap, running, rule, false});
    SendNext();
}

void Spreadsheet::NewRun() {
    if (!inFlight_ && waiting_.empty()) {
        firstLap_ = {};
        return;
    }
    waiting_.push_back({0, false, false, {}, true});
}

void Spreadsheet::SendNext() {
    while (!inFlight_ && !waiting_.empty() && waiting_.front().newRun) {
        firstLap_ = {};
        waiting_.pop_front();
    }
    if (inFlight_ || waiting_.empty()) return;
    const Entry entry = waiting_.front();
    waiting_.pop_front();
    inFlight_ = true;
    const uint64_t number = ++sent_;
    shared_->Push([shared = shared_.get(), post = hooks_.post, alive = alive_, entry,
                   firstLap = firstLap_, number, this] {
        Outcome outcome = Enter(shared->backend.get(), entry, firstLap);
        // Not after the end began: whoever would run the report may be gone.
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->quit) return;
        post([alive, outcome = std::move(outcome), number, this] {
            if (*alive) Done(number, outcome);
        });
    });
    // Making the bridge (loading the office's type libraries, asking an
    // office to open its pipe) takes longer than an entry over a standing one.
    const std::chrono::milliseconds limit = answered_ ? limit_ : std::max(limit_, kFirstContact);
    hooks_.after(limit, [alive = alive_, number, this] {
        if (*alive) TimedOut(number);
    });
}

void Spreadsheet::Done(uint64_t number, const Outcome& outcome) {
    if (number != sent_) return;
    inFlight_ = false;
    if (hung_) {
        // Late: what it did was said as not answering already. The office
        // answers again; the next entry makes its connection anew.
        hung_ = false;
        answered_ = false;
    } else {
        answered_ = outcome.connected;
        firstLap_ = outcome.firstLap;
        Report(outcome);
    }
    SendNext();
}

void Spreadsheet::TimedOut(uint64_t number) {
    if (number != sent_ || !inFlight_ || hung_) return;
    hung_ = true;
    answered_ = false;
    Report(NotAnswering());
    // The entries that waited behind it would wait on: each says so now.
    while (!waiting_.empty()) {
        if (!waiting_.front().newRun)
            Report(NotAnswering());
        else
            firstLap_ = {};
        waiting_.pop_front();
    }
}

void Spreadsheet::Report(const Outcome& outcome) {
    for (const std::string& line : outcome.log) hooks_.log(line);
    if (!outcome.box.empty()) hooks_.showInfo(outcome.box);
}

Spreadsheet::Outcome Spreadsheet::Enter(SheetBackend* backend, const Entry& entry,
                                        SheetCell firstLap) {
    const double seconds = entry.seconds;
    const bool atLap = entry.atLap;
    const bool running = entry.running;
    const CursorRule& rule = entry.rule;
    Outcome out;
    out.firstLap = firstLap;
    const double value = seconds / 86400.0;
    std::string marker = "1";
    std::string error;
    auto fail = [&] {
        if (backend) backend->Release();
        out.box = marker == "1" ? std::string(QT_TRANSLATE_NOOP("Keys", "Excel ist nicht aktiv!"))
                                : "Excel: (" + marker + ") " + error;
        out.log.push_back("InsertIntoExcel: " + out.box +
                          (marker == "1" ? " (" + error + ")" : ""));
        return out;
    };
    if (!backend) {
        error = "no spreadsheet program";
        return fail();
    }
    if (!backend->Connect(error)) return fail();
    out.connected = true;
    marker = "2";
    if (!backend->CurrentSpreadsheet(error)) return fail();
    marker = "3";
    if (!backend->ActiveSheet(error)) return fail();
    marker = "4";
    if (!backend->Selection(error)) return fail();
    marker = "5";
    if (!backend->ActiveCell(error)) return fail();
    marker = "6";
    if (!backend->SetValue(value, error)) return fail();
    marker = "7";
    SheetCell cell;
    if (!backend->Position(cell, error)) return fail();
    char line[160];
    std::snprintf(line, sizeof line, "InsertIntoExcel(%s): row %d, column %d",
                  DayFractionText(seconds, ".").c_str(), cell.row, cell.column);
    out.log.push_back(line);
    const std::optional<SheetCell> target = CursorTarget(cell, atLap, running, rule, out.firstLap);
    if (target && target->row > 0 && target->column > 0) {
        if (!backend->Select(*target, error)) return fail();
        std::snprintf(line, sizeof line, "InsertIntoExcel: cursor to row %d, column %d",
                      target->row, target->column);
        out.log.push_back(line);
    }
    backend->Release();
    return out;
}

#ifndef _WIN32
// Windows drives its spreadsheet program over COM (spreadsheet_com_win32.cpp).
std::unique_ptr<SheetBackend> Spreadsheet::LoadBackend(const std::string& programDir) {
    // The module links the spreadsheet program's libraries; loading it only
    // here keeps the stopwatch running on systems without them.
    QLibrary module(QString::fromStdString(programDir) + QStringLiteral("/temparix-calc"));
    using Create = SheetBackend* (*)();
    auto create = reinterpret_cast<Create>(module.resolve("temparix_create_calc_backend"));
    if (!create) return nullptr;
    return std::unique_ptr<SheetBackend>(create());
}
#endif

}  // namespace temparix
