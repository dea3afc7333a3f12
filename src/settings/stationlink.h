#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace temparix {

// The clock a station follows, named by its control link as the clock's
// Live page shows it: "http://HOST:PORT/?token=CONTROLTOKEN" (HOST a name,
// an IPv4 address or an IPv6 address in brackets). Kept in the profile's
// key as the text `StationOf`; empty: not a station.
struct StationLink {
    std::string host;  // without brackets
    uint16_t port = 0;
    std::string token;
};

// The link of a text typed or pasted (surrounding blanks ignored); nothing,
// with `why`, when it is not one. An empty text is no link and says nothing.
std::optional<StationLink> ParseStationLink(const std::string& text, std::string* why = nullptr);
// The text of a link, as it is kept.
std::string StationLinkText(const StationLink& link);

}  // namespace temparix
