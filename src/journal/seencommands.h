#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace temparix {

// The ids of the commands the clock has taken, so that one sent again (a
// station after a broken link, a client repeating a request) counts once,
// also after the program was killed: the journal keeps them. A station's
// ids are "<station>:<number>", numbered in the order it took them, and are
// kept as ranges of numbers per station, so a station's whole day is a few
// bytes; any other id is kept among the newest few thousand.
class SeenCommands {
  public:
    // True when `id` was not seen before; it is from now on.
    bool Add(const std::string& id);
    bool Has(const std::string& id) const;
    // What the journal keeps: a line per range ("name:first-last") and per
    // other id ("=id"), which `AddLine` takes back.
    std::vector<std::string> Lines() const;
    void AddLine(const std::string& line);
    // The line that keeps one id.
    static std::string LineOf(const std::string& id);

    static constexpr size_t kStationsKept = 256;
    static constexpr size_t kRangesKept = 4096;  // per station; gaps are refusals
    static constexpr size_t kOthersKept = 10000;

  private:
    struct Station {
        std::map<uint64_t, uint64_t> ranges;  // first → last
        uint64_t used = 0;                    // when last added to, in adds
    };
    void AddNumbers(const std::string& station, uint64_t first, uint64_t last);
    Station& Touch(const std::string& station);

    std::unordered_map<std::string, Station> stations_;
    uint64_t adds_ = 0;
    std::unordered_set<std::string> others_;
    std::deque<std::string> otherOrder_;
};

}  // namespace temparix
