/*
 * Turns registry export text into an ordered list of keys and their entries, lets callers look up
 * and change values there, and writes the whole back as text. Parse joins continued hex lists and
 * files each line under the key above it; ParseValue decides whether a value has a known kind or
 * stays as read. Reads go through Find and writes through Slot, and both reach a key through
 * index_, which maps a folded path to a position in keys_. Code that adds, removes or moves keys
 * must therefore keep index_ in step.
 */
#include "settings/regdocument.h"

#include <algorithm>
#include <cstdio>

#include "settings/textcodec.h"

namespace temparix {

namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
// Accepted on reading only; Serialize writes kHeader5 whatever was read.
constexpr std::string_view kHeader4 = "REGEDIT4";

// Folds only A to Z; other bytes must match exactly. Folded uses the same rule, so a lookup in
// index_ and a comparison here agree on which paths are the same.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text with the export escapes \\ and \" starting at s[pos] == '"'.
// On success pos points behind the closing quote.
bool ReadQuoted(std::string_view s, size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"') return false;
    out.clear();
    for (size_t i = pos + 1; i < s.size(); ++i) {
        char c = s[i];
        // A backslash before any other character stands for itself, so a\\b and a\b both read as
        // a\b.
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            out.push_back(s[++i]);
        } else if (c == '"') {
            pos = i + 1;
            return true;
        } else {
            out.push_back(c);
        }
    }
    // The closing quote is missing. pos is unchanged but out holds the partial text, so callers
    // must go by the result.
    return false;
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

bool ReadHexBytes(std::string_view s, std::vector<uint8_t>& out) {
    out.clear();
    s = Trim(s);
    if (s.empty()) return true;
    size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        // A trailing comma ends here too: "01,ff" gives 1 and 255, while "01," is refused.
        if (i + 2 > s.size()) return false;
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
        i += 2;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i == s.size()) return true;
        if (s[i] != ',') return false;
        ++i;
    }
}

std::string HexList(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        if (i) out.push_back(',');
        out += buf;
    }
    return out;
}

bool EndsInContinuation(std::string_view line) {
    line = Trim(line);
    return !line.empty() && line.back() == '\\';
}

// A further line of a hex list: bytes, commas, blanks and perhaps the next "\\".
bool IsHexContinuation(std::string_view line) {
    line = Trim(line);
    if (line.empty()) return false;
    for (char c : line)
        if (HexDigit(c) < 0 && c != ',' && c != ' ' && c != '\t' && c != '\\') return false;
    return true;
}

// Interprets the right-hand side of a value line.
RegDocument::Entry ParseValue(std::string name, std::string_view rhs, std::string_view line) {
    // Starts as verbatim with the line as read. The branches below change the kind only once the
    // whole value has been understood, so a malformed value keeps its text and its name.
    RegDocument::Entry e;
    e.name = std::move(name);
    e.kind = RegDocument::Kind::Verbatim;
    e.text = std::string(line);
    rhs = Trim(rhs);
    if (!rhs.empty() && rhs.front() == '"') {
        size_t pos = 0;
        std::string value;
        // A carriage return inside the quotes can only be written back as UTF-16,
        // which holds text alone: bytes that are not UTF-8 stay as read.
        if (ReadQuoted(rhs, pos, value) && Trim(rhs.substr(pos)).empty() &&
            (value.find('\r') == std::string::npos || IsUtf8(value))) {
            e.kind = RegDocument::Kind::String;
            e.text = std::move(value);
        }
        return e;
    }
    auto starts = [&](std::string_view p) {
        return rhs.size() >= p.size() && EqualNoCase(rhs.substr(0, p.size()), p);
    };
    if (starts("dword:")) {
        std::string_view digits = rhs.substr(6);
        // Up to 8 digits fit 32 bits. The bits are kept as they are, so ffffffff becomes -1 and
        // Serialize writes it back as ffffffff.
        if (digits.empty() || digits.size() > 8) return e;
        uint32_t v = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0) return e;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        e.kind = RegDocument::Kind::Dword;
        e.dword = static_cast<int32_t>(v);
        e.text.clear();
    } else if (starts("hex:")) {
        if (ReadHexBytes(rhs.substr(4), e.bytes)) {
            e.kind = RegDocument::Kind::Binary;
            e.text.clear();
        } else {
            e.bytes.clear();
        }
    } else if (starts("hex(1):")) {
        // This is the form Serialize writes for a string with a line break, so such a string comes
        // back as String.
        std::vector<uint8_t> raw;
        std::string value;
        if (ReadHexBytes(rhs.substr(7), raw) &&
            Utf16ToUtf8(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()),
                        false, true, value)) {
            e.kind = RegDocument::Kind::String;
            e.text = std::move(value);
        }
    }
    return e;
}

}  // namespace

RegDocument::RegDocument(std::string root) : root_(std::move(root)) {}

// Works in three passes: split into physical lines, join continued hex lists, then sort the lines
// into keys and entries. Only a NUL or a wrong header refuses the text; a line that is not
// understood is kept.
std::optional<RegDocument> RegDocument::Parse(std::string_view raw, std::string root) {
    RegDocument doc(std::move(root));
    const std::string decoded = DecodeFile(raw);
    const std::string_view text = decoded;
    if (text.find('\0') != std::string_view::npos) return std::nullopt;

    // Split into lines. Every carriage return at a line's end belongs to the
    // line break, so a line saved again keeps its content and nothing more.
    std::vector<std::string_view> physical;
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        std::string_view raw =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        physical.push_back(raw);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // A value line "..."=hex...,\ goes on in the next line, but only in a line
    // of hex bytes: a value line or a key that follows a damaged list is never
    // swallowed by it. A blank line never continues a value either.
    std::vector<std::string> lines;
    for (size_t n = 0; n < physical.size(); ++n) {
        std::string line(physical[n]);
        bool hexValue = line.find("=hex") != std::string::npos;
        while (hexValue && EndsInContinuation(physical[n]) && n + 1 < physical.size() &&
               IsHexContinuation(physical[n + 1])) {
            // The line feed stays in, so a list kept verbatim is written as it was read. The ++n
            // below makes the loop test look at the ending of the line just joined, and keeps the
            // outer loop from taking that line again.
            line.push_back('\n');
            line.append(physical[++n]);
        }
        lines.push_back(std::move(line));
    }

    size_t i = 0;
    while (i < lines.size() && Trim(lines[i]).empty()) ++i;
    if (i == lines.size()) return doc;  // empty file: an empty hive
    std::string_view header = Trim(lines[i]);
    if (header != kHeader5 && header != kHeader4) return std::nullopt;
    ++i;

    Key* current = nullptr;
    // The closing backslash keeps a root that merely begins alike, such as HKEY_CURRENT_USER_X,
    // from matching.
    const std::string prefix = doc.root_ + "\\";
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string_view t = Trim(line);
        if (t.empty()) continue;  // blank lines are layout; Serialize makes its own
        if (t.front() == '[' && t.back() == ']') {
            std::string_view inner = t.substr(1, t.size() - 2);
            Key key;
            if (inner.size() > prefix.size() &&
                EqualNoCase(inner.substr(0, prefix.size()), prefix)) {
                key.path = std::string(inner.substr(prefix.size()));
                // A key listed twice becomes one: the later lines go behind the entries of the
                // first block, so that Find still lets the last value win.
                Key* existing = doc.FindKey(key.path);
                if (existing) {
                    current = existing;
                    continue;
                }
            } else {
                // A key outside the root keeps its bracketed line and an empty path. Its entries
                // are saved again, but no lookup by path finds them.
                key.header = std::string(t);
            }
            doc.keys_.push_back(std::move(key));
            doc.Index(doc.keys_.size() - 1);
            // Taken after the push_back, which may move the keys; no older Key pointer is used
            // beyond it.
            current = &doc.keys_.back();
            continue;
        }
        Entry entry;
        std::string name;
        size_t pos = 0;
        bool named = false;
        if (t.front() == '@') {
            pos = 1;
            named = true;  // the default value: its name is empty but it is a value
            name = "@";
        } else if (t.front() == '"') {
            named = ReadQuoted(t, pos, name);
        }
        std::string_view rest = named ? Trim(t.substr(pos)) : std::string_view();
        if (named && !rest.empty() && rest.front() == '=') {
            // Join continuation lines of a hex list for interpretation.
            std::string joined;
            for (char c : rest.substr(1)) {
                if (c == '\\' || c == '\n' || c == '\r') continue;
                joined.push_back(c);
            }
            // A list "hex:01,\" continued by "02" is read as "hex:01,02". A quoted string does not
            // get the joined copy, as its backslashes are escapes.
            bool isHex = Trim(rest.substr(1)).substr(0, 3) == "hex";
            entry = ParseValue(name, isHex ? std::string_view(joined) : rest.substr(1), line);
        } else {
            entry.kind = Kind::Verbatim;
            // No name is set, so Find, Slot and DeleteValue pass this line by. Comments and quoted
            // names without a "=" end here.
            entry.text = line;
        }
        if (current) {
            current->entries.push_back(std::move(entry));
        } else {
            // There is no key yet, so the line itself is kept and the entry made from it is
            // dropped.
            doc.preamble_.push_back(line);
        }
    }
    return doc;
}

// Keys and entries go out in the order held. The layout is made anew: a blank line after each key,
// and a Binary list on a single line however it was split when read.
std::string RegDocument::Serialize() const {
    std::string out(kHeader5);
    out += "\n\n";
    // Text kept as read that ends in a continuation mark is followed by a blank
    // line, so that what is written after it is never read as part of it.
    auto putVerbatim = [&out](const std::string& text) {
        out += text;
        out += '\n';
        // Without a line feed rfind gives npos, and adding 1 wraps to 0, so a text of one line is
        // tested whole.
        if (EndsInContinuation(std::string_view(text).substr(text.rfind('\n') + 1))) out += '\n';
    };
    for (const auto& line : preamble_) putVerbatim(line);
    if (!preamble_.empty()) out += '\n';
    char buf[32];
    for (const Key& key : keys_) {
        out += key.header.empty() ? "[" + root_ + "\\" + key.path + "]" : key.header;
        out += '\n';
        for (const Entry& e : key.entries) {
            if (e.kind == Kind::Verbatim) {
                putVerbatim(e.text);
                continue;
            }
            out += e.name == "@" ? std::string("@") : Quote(e.name);
            out += '=';
            switch (e.kind) {
                case Kind::Dword:
                    std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<uint32_t>(e.dword));
                    out += buf;
                    break;
                case Kind::String: {
                    bool plain = std::none_of(e.text.begin(), e.text.end(),
                                              [](char c) { return c == '\n' || c == '\r'; });
                    // A line break cannot stand inside a quoted export string.
                    out += plain ? Quote(e.text) : "hex(1):" + HexList(Utf8ToUtf16Le(e.text));
                    break;
                }
                case Kind::Binary:
                    out += "hex:" + HexList(e.bytes);
                    break;
                case Kind::Verbatim:
                    break;
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

namespace {
std::string Folded(std::string_view path) {
    std::string folded(path);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}
}  // namespace

void RegDocument::Index(size_t at) {
    // emplace leaves an existing path alone, so its first position stays. Keys outside the root
    // are left out, since their paths are all empty.
    if (keys_[at].header.empty()) index_.emplace(Folded(keys_[at].path), at);
}

// Needed after keys are removed: those behind them move forward, and their stored positions no
// longer hold.
void RegDocument::Reindex() {
    index_.clear();
    for (size_t i = 0; i < keys_.size(); ++i) Index(i);
}

// The pointer lasts until keys_ grows or shrinks, so fetch it after CreateKey, as Slot does.
RegDocument::Key* RegDocument::FindKey(std::string_view path) {
    const auto it = index_.find(Folded(path));
    return it == index_.end() ? nullptr : &keys_[it->second];
}

const RegDocument::Key* RegDocument::FindKey(std::string_view path) const {
    return const_cast<RegDocument*>(this)->FindKey(path);
}

bool RegDocument::HasKey(std::string_view path) const {
    return FindKey(path) != nullptr;
}

// Entries without a name are skipped. With "A" set to 1 and "a" set to 2 further down, either
// spelling gives 2.
const RegDocument::Entry* RegDocument::Find(std::string_view path, std::string_view name) const {
    const Key* key = FindKey(path);
    if (!key) return nullptr;
    // As on import, the last line for a name wins.
    for (auto it = key->entries.rbegin(); it != key->entries.rend(); ++it)
        if (!it->name.empty() && EqualNoCase(it->name, name)) return &*it;
    return nullptr;
}

RegDocument::Read RegDocument::ReadDword(std::string_view path, std::string_view name,
                                         int32_t& out) const {
    const Entry* e = Find(path, name);
    if (!e) return Read::Missing;
    // A verbatim entry that has a name ends here too: a malformed dword is WrongKind, not Missing.
    // out is set only on Ok.
    if (e->kind != Kind::Dword) return Read::WrongKind;
    out = e->dword;
    return Read::Ok;
}

RegDocument::Read RegDocument::ReadString(std::string_view path, std::string_view name,
                                          std::string& out) const {
    const Entry* e = Find(path, name);
    if (!e) return Read::Missing;
    if (e->kind != Kind::String) return Read::WrongKind;
    out = e->text;
    return Read::Ok;
}

RegDocument::Read RegDocument::ReadBinary(std::string_view path, std::string_view name,
                                          std::vector<uint8_t>& out) const {
    const Entry* e = Find(path, name);
    if (!e) return Read::Missing;
    if (e->kind != Kind::Binary) return Read::WrongKind;
    out = e->bytes;
    return Read::Ok;
}

namespace {

bool Writable(std::string_view s) {
    return !s.empty() && s.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

}  // namespace

bool RegDocument::CreateKey(std::string_view path) {
    if (!Writable(path)) return false;
    // An existing key counts as success and keeps its spelling. Parents are not made: creating A\B
    // adds no key A.
    if (FindKey(path)) return true;
    Key key;
    key.path = std::string(path);
    keys_.push_back(std::move(key));
    Index(keys_.size() - 1);
    return true;
}

// Gives the entry to write to, emptied, and creates key and entry when needed; null when the path
// or name cannot be kept. The kind is left as it was, so each Write method must set it.
RegDocument::Entry* RegDocument::Slot(std::string_view path, std::string_view name) {
    if (!Writable(name) || !CreateKey(path)) return nullptr;
    Key* key = FindKey(path);
    Entry* slot = nullptr;
    for (auto it = key->entries.begin(); it != key->entries.end();) {
        if (!it->name.empty() && EqualNoCase(it->name, name)) {
            if (!slot) {
                // The first match keeps its place and spelling. Only entries behind it are erased,
                // so this pointer stays valid.
                slot = &*it;
                ++it;
                continue;
            }
            // A later duplicate would shadow the value just written.
            it = key->entries.erase(it);
            continue;
        }
        ++it;
    }
    if (!slot) {
        key->entries.push_back(Entry{});
        slot = &key->entries.back();
        slot->name = std::string(name);
    }
    slot->text.clear();
    slot->bytes.clear();
    slot->dword = 0;
    return slot;
}

bool RegDocument::WriteDword(std::string_view path, std::string_view name, int32_t value) {
    Entry* e = Slot(path, name);
    if (!e) return false;
    e->kind = Kind::Dword;
    e->dword = value;
    return true;
}

bool RegDocument::WriteString(std::string_view path, std::string_view name,
                              std::string_view value) {
    // A string with a line break is stored as UTF-16, which holds only text.
    if (value.find('\0') != std::string_view::npos) return false;
    if (value.find_first_of("\r\n") != std::string_view::npos && !IsUtf8(value)) return false;
    // The checks stand before Slot, which would already have made the key and emptied the old
    // value.
    Entry* e = Slot(path, name);
    if (!e) return false;
    e->kind = Kind::String;
    e->text = std::string(value);
    return true;
}

bool RegDocument::WriteBinary(std::string_view path, std::string_view name,
                              const std::vector<uint8_t>& value) {
    Entry* e = Slot(path, name);
    if (!e) return false;
    e->kind = Kind::Binary;
    e->bytes = value;
    return true;
}

bool RegDocument::WriteRaw(std::string_view path, std::string_view name, uint32_t type,
                           const std::vector<uint8_t>& bytes) {
    Entry* e = Slot(path, name);
    if (!e) return false;
    // Verbatim yet named, so Find sees the value, the typed reads answer WrongKind and Serialize
    // writes the text unchanged.
    e->kind = Kind::Verbatim;
    char head[24];
    std::snprintf(head, sizeof head, "=hex(%x):", type);
    // Type 2 with the bytes 25 and 00 under the name P gives "P"=hex(2):25,00.
    e->text = (name == "@" ? std::string("@") : Quote(name)) + head;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", bytes[i]);
        e->text += byte;
    }
    return true;
}

bool RegDocument::RawValue(const Entry& entry, uint32_t& type, std::vector<uint8_t>& bytes) {
    if (entry.kind != Kind::Verbatim || entry.name.empty()) return false;
    std::string joined;
    for (char c : entry.text)
        if (c != '\\' && c != '\n' && c != '\r') joined.push_back(c);
    const size_t at = joined.find("=hex(");
    const size_t close = at == std::string::npos ? at : joined.find("):", at);
    if (close == std::string::npos) return false;
    // The mark "=hex(" is 5 characters long. In "P"=hex(2):25,00 the digits between it and the
    // bracket are "2", and the bytes start two characters after close.
    const std::string digits = joined.substr(at + 5, close - at - 5);
    if (digits.empty() || digits.size() > 8 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    // The test for 1 to 8 hex digits keeps stoul from throwing and the value within 32 bits. type
    // is set even when the byte list then fails, so use it only when the result is true.
    type = static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
    return ReadHexBytes(std::string_view(joined).substr(close + 2), bytes);
}

bool RegDocument::DeleteValue(std::string_view path, std::string_view name) {
    Key* key = FindKey(path);
    if (!key) return false;
    auto before = key->entries.size();
    // Removes every entry of that name, as an earlier duplicate would otherwise come into effect.
    // The key stays, even when it is left empty.
    key->entries.erase(std::remove_if(key->entries.begin(), key->entries.end(),
                                      [&](const Entry& e) {
                                          return !e.name.empty() && EqualNoCase(e.name, name);
                                      }),
                       key->entries.end());
    return key->entries.size() != before;
}

bool RegDocument::DeleteKey(std::string_view path) {
    // The key goes with its sub-keys; siblings that merely begin alike stay.
    auto within = [&](const Key& k) {
        // Keys outside the root have no path to compare and are kept.
        if (!k.header.empty()) return false;
        if (EqualNoCase(k.path, path)) return true;
        // When A\B is deleted, A\B\C has a backslash at index 3 and goes, while A\BC has a C there
        // and stays.
        return k.path.size() > path.size() && k.path[path.size()] == '\\' &&
               EqualNoCase(std::string_view(k.path).substr(0, path.size()), path);
    };
    auto before = keys_.size();
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), within), keys_.end());
    Reindex();
    return keys_.size() != before;
}

}  // namespace temparix
