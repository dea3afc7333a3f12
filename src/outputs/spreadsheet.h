#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace temparix {

// A cell as spreadsheets count them: row and column from 1.
struct SheetCell {
    int row = 0;
    int column = 0;
    bool operator==(const SheetCell& o) const { return row == o.row && column == o.column; }
};

// What the cursor does after an entry: the move table of the settings
// ("Zeile + 1" and so on) and the rule for the Stop's final lap.
struct CursorRule {
    int stopMove = 0;  // index into the move table, after a Stop entry
    int lapMove = 0;   // after a lap entry
    bool newLineAtFinalLap = false;
};

// The steps of a move-table entry; none for values outside it.
struct CellStep {
    int row = 0;
    int column = 0;
};
CellStep StepOfMove(int index);

// Where the cursor goes after an entry written at `cell`; none when it stays.
// A lap entry notes the first lap's cell in `firstLap` when that is still
// (0, 0), so the final lap at Stop can start the next column or row there.
std::optional<SheetCell> CursorTarget(SheetCell cell, bool atLap, bool running,
                                      const CursorRule& rule, SheetCell& firstLap);

// A running spreadsheet program as the entries need it. Each step answers
// true, or false with the program's reason; the steps come in this order,
// and Release ends the entry whatever happened.
class SheetBackend {
  public:
    virtual ~SheetBackend() = default;
    virtual bool Connect(std::string& error) = 0;             // "1": the running program
    virtual bool CurrentSpreadsheet(std::string& error) = 0;  // "2": its document is a spreadsheet
    virtual bool ActiveSheet(std::string& error) = 0;         // "3"
    virtual bool Selection(std::string& error) = 0;           // "4": what is selected
    virtual bool ActiveCell(std::string& error) = 0;          // "5": a cell, a range's top-left
    virtual bool SetValue(double value, std::string& error) = 0;     // "6"
    virtual bool Position(SheetCell& cell, std::string& error) = 0;  // "7"
    virtual bool Select(SheetCell cell, std::string& error) = 0;     // "7"
    virtual void Release() = 0;
};

// Writing the time into the active cell of the user's running spreadsheet
// and moving the cursor on, so a series of Stops or laps fills a column or
// a row. The value is the number itself (the fraction of a day), never a
// text the spreadsheet would read in its own locale. Without a spreadsheet
// program the entry says so; the command that asked goes on either way.
// The caller never waits: an entry goes to a thread of its own, one at a
// time and in order, and what it did comes back as posted work. An entry
// that takes longer than the time limit (longer for the one that makes the
// connection) is reported as not answering, and later entries say the same
// at once until the office answers again. At the end the thread is given
// the time limit to finish, and is left to the office only after it.
class Spreadsheet {
  public:
    struct Hooks {
        std::function<void(const std::string&)> log;
        std::function<void(const std::string&)> showInfo;
        // Runs work on the caller's thread, later; called from the entries' thread.
        std::function<void(std::function<void()>)> post;
        // Runs work on the caller's thread after a time.
        std::function<void(std::chrono::milliseconds, std::function<void()>)> after;
    };
    using BackendFactory = std::function<std::unique_ptr<SheetBackend>()>;

    // The backend is made on the first entry.
    Spreadsheet(Hooks hooks, BackendFactory factory,
                std::chrono::milliseconds limit = std::chrono::seconds(2));
    ~Spreadsheet();

    // `atLap`: a lap's entry, else the stop's; `running`: the clock runs on.
    void EnterTime(double seconds, bool atLap, bool running, const CursorRule& rule);
    // The clock started a new run: the entries after this look for their
    // first lap's cell again.
    void NewRun();
    // Every entry made so far has been reported (as done, or as not answering).
    bool settled() const { return waiting_.empty() && (!inFlight_ || hung_); }

    // The backend of the running system: the module beside the program, or
    // none when it or the spreadsheet program is not installed.
    static std::unique_ptr<SheetBackend> LoadBackend(const std::string& programDir);

  private:
    struct Shared;
    struct Outcome;
    struct Entry {
        double seconds = 0;
        bool atLap = false;
        bool running = false;
        CursorRule rule;
        bool newRun = false;  // no entry: the run's first lap is looked for again
    };
    static Outcome Enter(SheetBackend* backend, const Entry& entry, SheetCell firstLap);
    static Outcome NotAnswering();
    void Report(const Outcome& outcome);
    void SendNext();
    void Done(uint64_t number, const Outcome& outcome);
    void TimedOut(uint64_t number);

    Hooks hooks_;
    BackendFactory factory_;
    std::chrono::milliseconds limit_;
    std::shared_ptr<Shared> shared_;  // the backend, also for an entry still running on it
    std::shared_ptr<bool> alive_;     // false once gone: posted work finds nothing to do
    std::thread worker_;
    bool made_ = false;
    bool answered_ = false;      // the last entry reached the office
    SheetCell firstLap_;         // the cell of this run's first lap entry, once there is one
    std::deque<Entry> waiting_;  // not yet sent, in order
    uint64_t sent_ = 0;          // entries sent so far; the last one's number
    bool inFlight_ = false;      // the last one sent has not come back
    bool hung_ = false;          // and is past its limit
};

}  // namespace temparix
