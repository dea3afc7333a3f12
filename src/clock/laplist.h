#pragma once

#include <optional>
#include <string>
#include <vector>

namespace temparix {

// The laps taken since the list was last cleared: a running number, the
// display at the moment of the lap and the lap time. The lap window shows
// it; this type knows nothing of windows.
class LapList {
  public:
    struct Line {
        int number;
        std::string display;
        std::string lap;
        double seconds = 0;  // the clock's value the display shows
        double split = 0;    // the lap's own time the lap text shows
    };

    void AddLapLine(const std::string& display, const std::string& lap, double seconds = 0,
                    double split = 0);
    void Clear();
    // The list as it was (a session brought back): its lines, numbers
    // included, and the counter the next lap counts on from.
    void Restore(std::vector<Line> lines, int counter);

    const std::vector<Line>& lines() const { return lines_; }
    int counter() const { return counter_; }
    // "%02d:\t<display>\t<lap>", as the window shows a line.
    static std::string Text(const Line& line);

  private:
    std::vector<Line> lines_;
    int counter_ = 0;
};

// The save dialog's choices.
inline constexpr const char* kLapFileFilter =
    "Exceldateien (*.csv)|*.csv|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*";
inline constexpr const char* kLapFileTitle = "Zwischenzeiten speichern";
// Filter index 1 (CSV) when the last name was a CSV file, else 2 (text).
int LapFileFilterIndex(const std::string& lastName);
// The name the dialog starts with.
std::string LapFileInitialName(const std::string& lastName);

enum class LapFileFormat { None, Csv, Text };

struct LapFileChoice {
    std::string path;  // the chosen name with the extension the filter adds
    LapFileFormat format = LapFileFormat::None;
};

// The name and format for a chosen name and filter index (1 CSV, 2 text, 3 all).
LapFileChoice ChooseLapFile(const std::string& chosenName, int filterIndex);

// Writes the list to the chosen file, lines ending in CR LF. `lastName`
// (setting i10) becomes the chosen name. On failure: "Fehler: <system text>".
// An empty chosen name (a cancelled dialog) writes nothing.
std::optional<std::string> SaveLapList(const LapList& list, const std::string& chosenName,
                                       int filterIndex, std::string& lastName);

}  // namespace temparix
