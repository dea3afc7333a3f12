/*
 * Keeps the laps in an immutable chunked list and writes them to a file as text or CSV. Adding a
 * lap numbers it and puts a new LapLines in place of the old one; a copy handed out earlier still
 * holds its own chunks and does not change. Saving first turns the chosen name and filter index
 * into a path and a format, then writes line by line and reports the first error.
 */
#include "clock/laplist.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace temparix {

namespace {

// Only A to Z change; other bytes, such as those of umlauts, pass through as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The last part of a path: a dot in a folder name says nothing about the file.
std::string FileName(const std::string& path) {
    return NameOf(path);
}

}  // namespace

void LapList::AddLapLine(const std::string& display, const std::string& lap, double seconds,
                         double split) {
    ++counter_;
    lines_ = lines_.With(Line{counter_, display, lap, seconds, split});
}

void LapList::Clear() {
    lines_ = LapLines();  // the memory goes back once no copy holds it
    counter_ = 0;
}

void LapList::Restore(std::vector<Line> lines, int counter) {
    lines_ = LapLines();
    for (Line& line : lines) lines_ = lines_.With(std::move(line));
    // The counter is taken as given, not worked out from the lines: with 7 here the next lap is
    // number 8.
    counter_ = counter;
}

LapLines LapLines::With(LapLine line) const {
    LapLines next;
    // The old chunk may be shared with other copies of the list, so the line goes into a copy of
    // it.
    Chunk last = last_ ? *last_ : Chunk{};
    last.reserve(kChunk);
    last.push_back(line);
    if (last.size() < kChunk) {
        next.full_ = full_ ? full_ : std::make_shared<const Chunks>();
        next.last_ = std::make_shared<const Chunk>(std::move(last));
        return next;
    }
    // The last chunk is full: it joins the shared ones (once every kChunk lines).
    Chunks full = full_ ? *full_ : Chunks{};
    full.push_back(std::make_shared<const Chunk>(std::move(last)));
    next.full_ = std::make_shared<const Chunks>(std::move(full));
    // After the 64th line full_ holds one chunk and last_ is empty, not null: size() dereferences
    // last_ whenever full_ is set, here giving 1 * 64 + 0.
    next.last_ = std::make_shared<const Chunk>();
    return next;
}

std::string LapList::Text(const Line& line) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", line.number);
    return std::string(number) + ":\t" + line.display.str() + "\t" + line.lap.str();
}

int LapFileFilterIndex(const std::string& lastName) {
    return lastName.find(".csv") != std::string::npos ? 1 : 2;
}

std::string LapFileInitialName(const std::string& lastName) {
    return lastName.empty() ? std::string("Zwischenzeiten") : lastName;
}

LapFileChoice ChooseLapFile(const std::string& chosenName, int filterIndex) {
    LapFileChoice choice;
    choice.path = chosenName;
    // With filter 1, "run" becomes "run.csv"; "run.1" has a dot and stays, and the filter then
    // decides the format below. With filter 3, "run" stays too and the format remains None.
    if (FileName(chosenName).find('.') == std::string::npos) {
        if (filterIndex == 1) choice.path += ".csv";
        if (filterIndex == 2) choice.path += ".txt";
    }
    const std::string name = Lower(FileName(choice.path));
    if (name.find(".csv") != std::string::npos)
        choice.format = LapFileFormat::Csv;
    else if (name.find(".txt") != std::string::npos)
        choice.format = LapFileFormat::Text;
    else if (filterIndex == 1)
        choice.format = LapFileFormat::Csv;
    else if (filterIndex == 2)
        choice.format = LapFileFormat::Text;
    return choice;
}

std::optional<std::string> SaveLapList(const LapList& list, const std::string& chosenName,
                                       int filterIndex, std::string& lastName) {
    if (chosenName.empty()) return std::nullopt;
    const LapFileChoice choice = ChooseLapFile(chosenName, filterIndex);
    // Set before the file is opened, so the name is kept even when saving fails.
    lastName = choice.path;

    auto failure = [](int err) { return std::string("Fehler: ") + std::strerror(err); };
    // Binary mode, so that Windows does not add a second CR to the CR LF written below.
    std::FILE* file = OpenFile(choice.path, "wb");
    if (!file) return failure(errno);

    int err = 0;
    if (choice.format != LapFileFormat::None) {
        const char separator = choice.format == LapFileFormat::Csv ? ';' : '\t';
        for (const LapList::Line& line : list.lines()) {
            char number[16];
            std::snprintf(number, sizeof number, "%02d", line.number);
            std::string out = std::string(number) + separator + line.display.str() + separator +
                              line.lap.str() + "\r\n";
            if (std::fwrite(out.data(), 1, out.size(), file) != out.size()) {
                err = errno;
                break;
            }
        }
    }
    // A full disk shows up here at the latest; the laps must not be taken as saved.
    if (std::fclose(file) != 0 && !err) err = errno;
    if (err) return failure(err);
    return std::nullopt;
}

}  // namespace temparix
