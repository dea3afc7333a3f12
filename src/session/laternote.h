#pragma once

#include <optional>
#include <string>

namespace temparix {

// Words for the next start: what the program could not say when it ended
// (at a logout no box may wait for a person), kept in a file and shown once
// when the program starts again. Not a log: it is emptied when read.
class LaterNote {
  public:
    explicit LaterNote(std::string path = {}) : path_(std::move(path)) {}

    // Appends a line; a note that cannot be written is lost without a word.
    void Add(const std::string& text) const;
    // What was noted, and the note gone; nothing when there is none.
    std::optional<std::string> Take() const;

  private:
    std::string path_;
};

}  // namespace temparix
