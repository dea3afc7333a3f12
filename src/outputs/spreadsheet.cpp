#include "outputs/spreadsheet.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>

#include "outputs/clipboard.h"

namespace temparix {

CellStep StepOfMove(int index) {
    static constexpr CellStep kMoves[] = {{0, 0},  {1, 0},  {2, 0}, {-1, 0}, {-2, 0}, {0, 1},
                                          {0, 2},  {0, -1}, {0, -2}, {1, 1},  {-1, -1}};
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

Spreadsheet::Spreadsheet(Hooks hooks, BackendFactory factory)
    : hooks_(std::move(hooks)), factory_(std::move(factory)) {}

Spreadsheet::~Spreadsheet() = default;

void Spreadsheet::InsertIntoExcel(double seconds, bool atLap, bool running,
                                  const CursorRule& rule, SheetCell& firstLap) {
    if (!made_) {
        made_ = true;
        backend_ = factory_();
    }
    const double value = seconds / 86400.0;
    std::string marker = "0";
    std::string error;
    auto fail = [&] {
        if (backend_) backend_->Release();
        const std::string text =
            marker == "1" ? std::string("Excel ist nicht aktiv!")
                          : "Excel: (" + marker + ") " + error;
        hooks_.log("InsertIntoExcel: " + text + (marker == "1" ? " (" + error + ")" : ""));
        hooks_.showInfo(text);
    };
    marker = "1";
    if (!backend_) {
        error = "no spreadsheet program";
        return fail();
    }
    if (!backend_->Connect(error)) return fail();
    marker = "2";
    if (!backend_->CurrentSpreadsheet(error)) return fail();
    marker = "3";
    if (!backend_->ActiveSheet(error)) return fail();
    marker = "4";
    if (!backend_->Selection(error)) return fail();
    marker = "5";
    if (!backend_->ActiveCell(error)) return fail();
    marker = "6";
    if (!backend_->SetValue(value, error)) return fail();
    marker = "7";
    SheetCell cell;
    if (!backend_->Position(cell, error)) return fail();
    char line[160];
    std::snprintf(line, sizeof line, "InsertIntoExcel(%s): row %d, column %d",
                  DayFractionText(seconds, ".").c_str(), cell.row, cell.column);
    hooks_.log(line);
    const std::optional<SheetCell> target = CursorTarget(cell, atLap, running, rule, firstLap);
    if (target && target->row > 0 && target->column > 0) {
        if (!backend_->Select(*target, error)) return fail();
        std::snprintf(line, sizeof line, "InsertIntoExcel: cursor to row %d, column %d",
                      target->row, target->column);
        hooks_.log(line);
    }
    backend_->Release();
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
