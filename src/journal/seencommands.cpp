/*
 * Sorts ids by shape: a name, a colon and a positive number go into merged ranges per name,
 * anything else into a set with a queue of arrival order beside it. Add asks Has first, then
 * stores; AddLine fills the same two stores from the text that Lines and LineOf write. Both stores
 * are bounded, so an id dropped to make room counts as new again. Nothing here locks, so a call
 * that adds must not overlap another.
 */
#include "journal/seencommands.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace temparix {

namespace {

// Nineteen digits at most stay below the 64-bit limit, so AddNumbers can add one to a bound
// without wrapping.
std::optional<uint64_t> Number(std::string_view text) {
    uint64_t n = 0;
    if (text.empty() || text.size() > 19) return std::nullopt;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (failure != std::errc() || end != text.data() + text.size() || n == 0) return std::nullopt;
    return n;
}

// A station's id: its name and the command's number.
std::optional<std::pair<std::string, uint64_t>> StationId(const std::string& id) {
    // Split at the last colon, so a name may hold colons itself: "a:b:7" is station "a:b", number
    // 7.
    const size_t colon = id.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const std::optional<uint64_t> n = Number(std::string_view(id).substr(colon + 1));
    if (!n) return std::nullopt;
    return std::make_pair(id.substr(0, colon), *n);
}

}  // namespace

SeenCommands::Station& SeenCommands::Touch(const std::string& station) {
    auto it = stations_.find(station);
    if (it == stations_.end() && stations_.size() >= kStationsKept) {
        // The station heard from longest ago makes room.
        auto oldest = stations_.begin();
        for (auto s = stations_.begin(); s != stations_.end(); ++s)
            if (s->second.used < oldest->second.used) oldest = s;
        stations_.erase(oldest);
    }
    Station& s = stations_[station];
    // Each call gets a higher count, so no two stations tie for the oldest.
    s.used = ++adds_;
    return s;
}

// Needs first <= last. With 1-3 and 5-6 kept, adding 4 takes in 1-3, then reaches 5-6, and leaves
// 1-6.
void SeenCommands::AddNumbers(const std::string& station, uint64_t first, uint64_t last) {
    std::map<uint64_t, uint64_t>& ranges = Touch(station).ranges;
    // Joined with the range before it and every one it reaches.
    auto it = ranges.upper_bound(first);
    if (it != ranges.begin()) {
        auto before = std::prev(it);
        if (before->second + 1 >= first) {
            first = before->first;
            last = std::max(last, before->second);
            it = ranges.erase(before);
        }
    }
    while (it != ranges.end() && it->first <= last + 1) {
        last = std::max(last, it->second);
        it = ranges.erase(it);
    }
    ranges.emplace(first, last);
    // The lowest numbers are forgotten first.
    if (ranges.size() > kRangesKept) ranges.erase(ranges.begin());
}

bool SeenCommands::Has(const std::string& id) const {
    if (const auto station = StationId(id)) {
        const auto s = stations_.find(station->first);
        if (s == stations_.end()) return false;
        // Ranges never overlap, so only the last one starting at or below the number can hold it.
        const auto it = s->second.ranges.upper_bound(station->second);
        return it != s->second.ranges.begin() && std::prev(it)->second >= station->second;
    }
    return others_.count(id) != 0;
}

bool SeenCommands::Add(const std::string& id) {
    if (Has(id)) return false;
    if (const auto station = StationId(id)) {
        AddNumbers(station->first, station->second, station->second);
        return true;
    }
    others_.insert(id);
    otherOrder_.push_back(id);
    // Has kept duplicates out, so set and queue hold the same ids and leave together.
    if (otherOrder_.size() > kOthersKept) {
        others_.erase(otherOrder_.front());
        otherOrder_.pop_front();
    }
    return true;
}

std::vector<std::string> SeenCommands::Lines() const {
    std::vector<std::string> lines;
    // Oldest station first, so that read back in order the newest stay.
    std::vector<std::pair<uint64_t, const std::string*>> order;
    for (const auto& [name, station] : stations_) order.emplace_back(station.used, &name);
    std::sort(order.begin(), order.end());
    for (const auto& [used, name] : order)
        for (const auto& [first, last] : stations_.at(*name).ranges)
            lines.push_back(*name + ":" + std::to_string(first) + "-" + std::to_string(last));
    for (const std::string& id : otherOrder_) lines.push_back("=" + id);
    return lines;
}

std::string SeenCommands::LineOf(const std::string& id) {
    if (const auto station = StationId(id)) {
        const std::string n = std::to_string(station->second);
        return station->first + ":" + n + "-" + n;
    }
    return "=" + id;
}

void SeenCommands::AddLine(const std::string& line) {
    // "=id" as it came, else "name:first-last".
    if (!line.empty() && line[0] == '=') {
        Add(line.substr(1));
        return;
    }
    // The last dash must follow the last colon: "a-b:3-9" gives "a-b", 3 and 9, while "a-b:3" is
    // ignored.
    const size_t colon = line.rfind(':');
    const size_t dash = line.rfind('-');
    if (colon != std::string::npos && colon > 0 && dash != std::string::npos && dash > colon) {
        const auto first = Number(std::string_view(line).substr(colon + 1, dash - colon - 1));
        const auto last = Number(std::string_view(line).substr(dash + 1));
        if (first && last && *first <= *last) {
            AddNumbers(line.substr(0, colon), *first, *last);
        }
    }
}

}  // namespace temparix
