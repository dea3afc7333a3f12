#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace temparix {

// A time as the window shows it, kept in the lap's line itself: no text the
// clock writes is longer ("-" and ten hour digits with thousandths: 21).
class LapText {
  public:
    static constexpr size_t kCapacity = 23;
    LapText() = default;
    LapText(std::string_view text) : size_(static_cast<uint8_t>(std::min(text.size(), kCapacity))) {
        text.copy(text_, size_);
    }
    LapText(const std::string& text) : LapText(std::string_view(text)) {}
    LapText(const char* text) : LapText(std::string_view(text)) {}
    std::string_view view() const { return {text_, size_}; }
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }
    friend bool operator==(const LapText& a, const LapText& b) { return a.view() == b.view(); }
    friend std::ostream& operator<<(std::ostream& out, const LapText& t) { return out << t.view(); }

  private:
    char text_[kCapacity] = {};
    uint8_t size_ = 0;
};

// A lap as the list keeps it.
struct LapLine {
    int number = 0;
    LapText display;     // the clock's display at the lap
    LapText lap;         // the lap's own time as the lap text shows it
    double seconds = 0;  // the clock's value the display shows
    double split = 0;    // the lap's own time
};

// The laps, oldest first, in chunks that a copy of the list shares: a copy
// (the live view's snapshot) costs a few pointers, however long the race,
// and a lap added copies at most one chunk. Immutable; `With` makes the next.
class LapLines {
    static constexpr size_t kChunk = 64;
    using Chunk = std::vector<LapLine>;
    using Chunks = std::vector<std::shared_ptr<const Chunk>>;

  public:
    LapLines() = default;
    LapLines(std::initializer_list<LapLine> lines) {
        for (const LapLine& line : lines) *this = With(line);
    }
    size_t size() const { return full_ ? full_->size() * kChunk + last_->size() : 0; }
    bool empty() const { return size() == 0; }
    const LapLine& operator[](size_t i) const {
        const size_t chunk = i / kChunk;
        return chunk < full_->size() ? (*(*full_)[chunk])[i % kChunk] : (*last_)[i % kChunk];
    }
    const LapLine& back() const { return (*this)[size() - 1]; }
    // This list and `line` after it.
    LapLines With(LapLine line) const;

    class Iterator {
      public:
        Iterator(const LapLines* lines, size_t at) : lines_(lines), at_(at) {}
        const LapLine& operator*() const { return (*lines_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

      private:
        const LapLines* lines_;
        size_t at_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

  private:
    std::shared_ptr<const Chunks> full_;  // chunks of kChunk lines each
    std::shared_ptr<const Chunk> last_;   // fewer than kChunk lines
};

// The laps taken since the list was last cleared: a running number, the
// display at the moment of the lap and the lap time. The lap window shows
// it; this type knows nothing of windows.
class LapList {
  public:
    using Line = LapLine;

    void AddLapLine(const std::string& display, const std::string& lap, double seconds = 0,
                    double split = 0);
    void Clear();
    // The list as it was (a session brought back): its lines, numbers
    // included, and the counter the next lap counts on from.
    void Restore(std::vector<Line> lines, int counter);

    const LapLines& lines() const { return lines_; }
    int counter() const { return counter_; }
    // "%02d:\t<display>\t<lap>", as the window shows a line.
    static std::string Text(const Line& line);

  private:
    LapLines lines_;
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
// (setting `lapFileName`) becomes the chosen name. On failure: "Fehler: <system text>".
// An empty chosen name (a cancelled dialog) writes nothing.
std::optional<std::string> SaveLapList(const LapList& list, const std::string& chosenName,
                                       int filterIndex, std::string& lastName);

}  // namespace temparix
