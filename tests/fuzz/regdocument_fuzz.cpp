// The settings file reader and writer. The input is a file's text, then, after
// the bytes F7 F7, writes to make through the API: kind, key, name and value.
// Properties: what the API wrote reads back exactly next to whatever the file
// held, the written text reads again, and saving it again gives the same bytes.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzcheck.h"
#include "settings/regdocument.h"

using temparix::RegDocument;

namespace {

struct Cursor {
    std::string_view rest;
    bool Byte(uint8_t& out) {
        if (rest.empty()) return false;
        out = static_cast<uint8_t>(rest.front());
        rest.remove_prefix(1);
        return true;
    }
    bool Text(std::string& out) {
        uint8_t n;
        if (!Byte(n) || rest.size() < n) return false;
        out = std::string(rest.substr(0, n));
        rest.remove_prefix(n);
        return true;
    }
};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool HasBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

struct Written {
    int kind;
    int32_t dword;
    std::string text;
    std::vector<uint8_t> bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\xF7\xF7");
    const std::string_view file = input.substr(0, split);
    Cursor ops{split == std::string_view::npos ? std::string_view() : input.substr(split + 2)};

    // A file that is no export is moved aside by the store, which goes on empty.
    RegDocument doc = RegDocument::Parse(file).value_or(RegDocument());

    static const char* const kKeys[] = {"SOFTWARE\\Brandolimex\\Temparix", "K",
                                        "SOFTWARE\\Brandolimex"};
    std::map<std::pair<std::string, std::string>, Written> expected;
    uint8_t kind, keyChoice;
    while (ops.Byte(kind) && ops.Byte(keyChoice)) {
        std::string key, name, value;
        if ((keyChoice & 3) == 3) {
            if (!ops.Text(key)) break;
        } else {
            key = kKeys[keyChoice & 3];
        }
        if (!ops.Text(name) || !ops.Text(value)) break;
        Written w{kind % 3, 0, {}, {}};
        bool ok;
        if (w.kind == 0) {
            value.resize(4, '\0');
            w.dword = static_cast<int32_t>(
                static_cast<uint8_t>(value[0]) | static_cast<uint8_t>(value[1]) << 8 |
                static_cast<uint8_t>(value[2]) << 16 |
                static_cast<uint32_t>(static_cast<uint8_t>(value[3])) << 24);
            ok = doc.WriteDword(key, name, w.dword);
        } else if (w.kind == 1) {
            w.text = value;
            ok = doc.WriteString(key, name, value);
        } else {
            w.bytes.assign(value.begin(), value.end());
            ok = doc.WriteBinary(key, name, w.bytes);
        }
        const bool unwritable = key.empty() || name.empty() || HasBreakOrNul(key) ||
                                HasBreakOrNul(name) ||
                                (w.kind == 1 && value.find('\0') != std::string::npos);
        if (!ok) {
            // Refused only for what the syntax cannot hold.
            FUZZ_CHECK(unwritable || (w.kind == 1 && HasBreakOrNul(value)), "refused: " + name);
            continue;
        }
        FUZZ_CHECK(!unwritable, "accepted what the syntax cannot hold: " + name);
        expected[{Lower(key), Lower(name)}] = w;
    }

    const std::string first = doc.Serialize();
    auto again = RegDocument::Parse(first);
    FUZZ_CHECK(again.has_value(), "what is written must read");
    for (const auto& [where, w] : expected) {
        const auto& [key, name] = where;
        if (w.kind == 0) {
            int32_t d = 0;
            FUZZ_CHECK(again->ReadDword(key, name, d) == RegDocument::Read::Ok && d == w.dword,
                       "dword " + name);
        } else if (w.kind == 1) {
            std::string s;
            FUZZ_CHECK(again->ReadString(key, name, s) == RegDocument::Read::Ok && s == w.text,
                       "string " + name);
        } else {
            std::vector<uint8_t> b;
            FUZZ_CHECK(again->ReadBinary(key, name, b) == RegDocument::Read::Ok && b == w.bytes,
                       "binary " + name);
        }
    }
    FUZZ_CHECK(again->Serialize() == first, "a second save changes the text");
    return 0;
}
