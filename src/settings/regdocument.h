#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings/hive.h"

namespace temparix {

// One registry hive held as text in the syntax of a registry export file.
//
// It knows three value kinds (DWORD, string, binary) and keeps everything else
// it reads (other value kinds, malformed values, comments, stray lines) verbatim
// in place, so a round trip through load and save never drops content that some
// other program or an older version of ours put there. Key paths and value
// names compare case-insensitively, as the registry does, and keep their
// spelling. It does no I/O: SettingsStore reads and writes the file.
class RegDocument final : public Hive {
  public:
    enum class Kind { Dword, String, Binary, Verbatim };

    struct Entry {
        std::string name;  // empty for a verbatim line that names no value
        Kind kind = Kind::Verbatim;
        int32_t dword = 0;
        std::string text;            // String: the value; Verbatim: the line(s) as read
        std::vector<uint8_t> bytes;  // Binary
    };

    struct Key {
        std::string path;    // relative to the root, e.g. "SOFTWARE\Brandolimex"
        std::string header;  // the bracketed line as read when it is not under our root
        std::vector<Entry> entries;
    };

    explicit RegDocument(std::string root = "HKEY_CURRENT_USER");

    // Parses export text: UTF-16 with a byte-order mark, UTF-8 with or without
    // one, or the older header's Windows code page. Returns nothing when the
    // text is not an export at all (no header line, binary content); a text
    // that is only whitespace is an empty document. Serialize writes UTF-8.
    static std::optional<RegDocument> Parse(std::string_view text,
                                            std::string root = "HKEY_CURRENT_USER");
    std::string Serialize() const;

    bool HasKey(std::string_view path) const override;
    Read ReadDword(std::string_view path, std::string_view name, int32_t& out) const override;
    Read ReadString(std::string_view path, std::string_view name, std::string& out) const override;
    Read ReadBinary(std::string_view path, std::string_view name,
                    std::vector<uint8_t>& out) const override;

    // Writing creates the key when needed and replaces a value of the same name
    // whatever its kind. What the syntax cannot hold is refused (false) and
    // changes nothing: an empty path or name, a line break or NUL in either, a
    // NUL in a string, a line break in a string that is not UTF-8.
    bool CreateKey(std::string_view path) override;
    bool WriteDword(std::string_view path, std::string_view name, int32_t value) override;
    bool WriteString(std::string_view path, std::string_view name, std::string_view value) override;
    bool WriteBinary(std::string_view path, std::string_view name,
                     const std::vector<uint8_t>& value) override;
    bool DeleteValue(std::string_view path, std::string_view name);
    // A value of another of the registry's kinds (hex(2), hex(7), hex(b), ...),
    // kept as the export line "name"=hex(type):bytes; "@" is the key's default
    // value. RawValue reads such a line back: false for any other entry.
    bool WriteRaw(std::string_view path, std::string_view name, uint32_t type,
                  const std::vector<uint8_t>& bytes);
    static bool RawValue(const Entry& entry, uint32_t& type, std::vector<uint8_t>& bytes);
    bool DeleteKey(std::string_view path);

    const std::vector<Key>& keys() const { return keys_; }
    const std::string& root() const { return root_; }

  private:
    const Entry* Find(std::string_view path, std::string_view name) const;
    Entry* Slot(std::string_view path, std::string_view name);
    Key* FindKey(std::string_view path);
    const Key* FindKey(std::string_view path) const;

    std::string root_;
    std::vector<std::string> preamble_;  // lines between the header and the first key
    std::vector<Key> keys_;
    // Our keys by their path in lower case, so a file of many keys loads in
    // time linear in its size.
    std::unordered_map<std::string, size_t> index_;
    void Index(size_t at);
    void Reindex();
};

}  // namespace temparix
