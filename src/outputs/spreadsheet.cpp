#include "outputs/spreadsheet.h"

#include <QCoreApplication>
#include <QLibrary>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <future>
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
    std::atomic<bool> busy{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> job;
    bool quit = false;

    void Run() {
        for (;;) {
            std::function<void()> next;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return quit || job; });
                if (!job) return;
                next = std::move(job);
                job = nullptr;
            }
            next();
        }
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
      shared_(std::make_shared<Shared>()) {}

Spreadsheet::~Spreadsheet() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->quit = true;
    }
    shared_->wake.notify_one();
    // A thread held by an office that hangs is left to it: the program's end
    // must not wait for the office.
    if (shared_->busy)
        worker_.detach();
    else
        worker_.join();
}

namespace {
constexpr const char* kNotAnswering = QT_TRANSLATE_NOOP("Keys", "Excel antwortet nicht!");
constexpr std::chrono::milliseconds kFirstContact{10000};
}  // namespace

Spreadsheet::Outcome Spreadsheet::NotAnswering(SheetCell firstLap) {
    return {{std::string("InsertIntoExcel: ") + kNotAnswering}, kNotAnswering, firstLap};
}

void Spreadsheet::InsertIntoExcel(double seconds, bool atLap, bool running,
                                  const CursorRule& rule) {
    const SheetCell firstLap = firstLap_;
    if (!made_) {
        made_ = true;
        shared_->backend = factory_();
        worker_ = std::thread([shared = shared_] { shared->Run(); });
    }
    if (shared_->busy) {
        // The last entry still waits for the office: this one would wait behind it.
        return Report(NotAnswering(firstLap));
    }
    shared_->busy = true;
    auto promise = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> result = promise->get_future();
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->job = [shared = shared_.get(), promise, seconds, atLap, running, rule, firstLap] {
            Outcome outcome = Enter(shared->backend.get(), seconds, atLap, running, rule, firstLap);
            shared->busy = false;
            promise->set_value(std::move(outcome));
        };
    }
    shared_->wake.notify_one();
    // Making the bridge (loading the office's type libraries, asking an
    // office to open its pipe) takes longer than an entry over a standing one.
    const std::chrono::milliseconds limit = answered_ ? limit_ : std::max(limit_, kFirstContact);
    if (result.wait_for(limit) != std::future_status::ready) {
        answered_ = false;
        return Report(NotAnswering(firstLap));
    }
    const Outcome outcome = result.get();
    answered_ = outcome.connected;
    firstLap_ = outcome.firstLap;
    Report(outcome);
}

void Spreadsheet::Report(const Outcome& outcome) {
    for (const std::string& line : outcome.log) hooks_.log(line);
    if (!outcome.box.empty()) hooks_.showInfo(outcome.box);
}

Spreadsheet::Outcome Spreadsheet::Enter(SheetBackend* backend, double seconds, bool atLap,
                                        bool running, const CursorRule& rule, SheetCell firstLap) {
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

std::unique_ptr<SheetBackend> Spreadsheet::LoadBackend(const std::string& programDir) {
    // The module links the spreadsheet program's libraries; loading it only
    // here keeps the stopwatch running on systems without them.
    QLibrary module(QString::fromStdString(programDir) + QStringLiteral("/temparix-calc"));
    using Create = SheetBackend* (*)();
    auto create = reinterpret_cast<Create>(module.resolve("temparix_create_calc_backend"));
    if (!create) return nullptr;
    return std::unique_ptr<SheetBackend>(create());
}

}  // namespace temparix
