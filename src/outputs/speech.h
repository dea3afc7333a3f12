#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace temparix {

// The second mark a clip's file name stands for: minutes at the start, a "-",
// the seconds ("1-30.wav" is 90). Blanks before a number are skipped and a
// missing number counts as 0; a name without "-" takes its whole self for
// both. Nothing for a name that is no clip (no ".wav" or ".mp3" in lower
// case) or whose mark does not fit an int.
std::optional<int> ClipKey(const std::string& name);

// The time announced from recorded clips: one per second mark, each played
// as the running time passes its mark, one at a time.
class Speech {
  public:
    // Plays a clip (posts the request); called at most once per clip due.
    explicit Speech(std::function<void(const std::string& path)> request)
        : request_(std::move(request)) {}

    // The clips of `folder` (not its sub-folders); a later name with the same
    // mark replaces an earlier one. A missing folder gives no clips.
    void LoadSpeechTable(const std::string& folder);
    // `seconds`: the running time, negative below zero in a countdown.
    void SpeakDue(double seconds);
    // The clip ended or could not be played: the next one may come.
    void Done() { busy_ = false; }

    bool busy() const { return busy_; }
    const std::map<int, std::string>& table() const { return table_; }

  private:
    std::function<void(const std::string&)> request_;
    std::map<int, std::string> table_;
    bool busy_ = false;
    std::optional<int> spoken_;  // the mark last asked for, while the time is near it
};

}  // namespace temparix
