/*
 * Keeps settings as values below HKEY_CURRENT_USER, taking paths, names and texts in UTF-8 and
 * converting them to UTF-16 for the registry calls. Reads go through Query, which fetches a
 * value's kind and bytes; the calling method then checks the kind and decodes. Writes go through
 * Set for named values, or through SetRaw when Import has a default value or a kind given by its
 * number; both create a missing key and leave the system's message in lastError_ when the registry
 * refuses. Export walks a key recursively into a RegDocument, and Import writes such a document
 * back. No key handle outlives the call that opened it.
 */
#include <windows.h>

#include <cstring>
#include <memory>

#include "settings/windowsregistry.h"

namespace temparix {

namespace {

// The first conversion only counts the UTF-16 units, the second fills a string of exactly that
// size. The length is passed explicitly, so the view needs no terminating NUL and n counts none:
// the two UTF-8 bytes of "ä" give n = 1. Empty text returns early because the API treats a length
// of 0 as an error.
std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// Counts and then fills, as Wide does in the other direction. The last two arguments must be null
// for CP_UTF8, or the call fails.
std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                        nullptr, nullptr);
    return utf8;
}

// The registry's bytes of a REG_DWORD and of a REG_SZ (its terminating NUL,
// when it keeps one, is no part of the text).
int32_t DwordOf(const std::vector<BYTE>& data) {
    // The copy takes 4 bytes unconditionally, so a caller must check the size first, as ReadDword
    // and ExportKey do.
    DWORD value = 0;
    std::memcpy(&value, data.data(), 4);
    return static_cast<int32_t>(value);
}

std::string TextOf(const std::vector<BYTE>& data) {
    // The division drops an odd last byte: 5 bytes give 2 units, and the copy then takes just the
    // 4 bytes that fill them.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return Utf8(text);
}

// Turns a registry status into the system's own message for lastError_. When the system has no
// text for the code, the result is the number, such as "error 5".
std::string SystemText(LSTATUS status) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the function allocates the text itself and stores its address in the
    // pointer, hence the cast; the buffer must be released with LocalFree. IGNORE_INSERTS leaves
    // placeholders like %1 alone, as no arguments are supplied for them.
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = text ? Utf8(text) : "error " + std::to_string(status);
    if (text) LocalFree(text);
    // System messages end in a full stop and a line break; trimming them lets the text stand
    // inside a longer sentence.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.'))
        out.pop_back();
    return out;
}

// Lets a unique_ptr own a key handle, so that early returns and the recursion in ExportKey close
// it without further code.
struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// Opens an existing key and never creates one. Every failure gives null, a refused access as well
// as a missing key, so callers cannot tell these apart.
Key Open(std::string_view path, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return Key(key);
}

// The value's kind and bytes; Missing when the key or the value is not there.
Hive::Read Query(std::string_view path, std::string_view name, DWORD& type,
                 std::vector<BYTE>& data) {
    Key key = Open(path, KEY_QUERY_VALUE);
    if (!key) return Hive::Read::Missing;
    const std::wstring value = Wide(name);
    DWORD size = 0;
    // The call without a buffer yields the size in bytes, the next one fetches the data. The
    // second resize follows the size the registry reports then, in case the value has become
    // shorter in between.
    LSTATUS status = RegQueryValueExW(key.get(), value.c_str(), nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return Hive::Read::Missing;
    data.resize(size);
    status = RegQueryValueExW(key.get(), value.c_str(), nullptr, &type, data.data(), &size);
    // A failure here is reported as Missing too, so callers have just two outcomes to handle.
    if (status != ERROR_SUCCESS) return Hive::Read::Missing;
    data.resize(size);
    return Hive::Read::Ok;
}

}  // namespace

bool WindowsRegistry::HasKey(std::string_view path) const {
    return Open(path, KEY_READ) != nullptr;
}

Hive::Read WindowsRegistry::ReadDword(std::string_view path, std::string_view name,
                                      int32_t& out) const {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (Query(path, name, type, data) != Read::Ok) return Read::Missing;
    // The size is checked along with the kind because the registry does not force a REG_DWORD to
    // hold 4 bytes, and DwordOf relies on it. As in the other two readers, out is assigned only
    // when the result is Ok.
    if (type != REG_DWORD || data.size() != 4) return Read::WrongKind;
    out = DwordOf(data);
    return Read::Ok;
}

Hive::Read WindowsRegistry::ReadString(std::string_view path, std::string_view name,
                                       std::string& out) const {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (Query(path, name, type, data) != Read::Ok) return Read::Missing;
    // Only plain REG_SZ counts as text; REG_EXPAND_SZ and REG_MULTI_SZ are WrongKind.
    if (type != REG_SZ) return Read::WrongKind;
    out = TextOf(data);
    return Read::Ok;
}

Hive::Read WindowsRegistry::ReadBinary(std::string_view path, std::string_view name,
                                       std::vector<uint8_t>& out) const {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (Query(path, name, type, data) != Read::Ok) return Read::Missing;
    if (type != REG_BINARY) return Read::WrongKind;
    out.assign(data.begin(), data.end());
    return Read::Ok;
}

// Creates missing parent keys as well, and succeeds when the key already exists. An empty path is
// refused, since it would mean HKEY_CURRENT_USER itself.
bool WindowsRegistry::CreateKey(std::string_view path) {
    if (path.empty()) return false;
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, nullptr, 0,
                                           KEY_WRITE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        lastError_ = SystemText(status);
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Common end of the three typed writers; size is in bytes. An empty name would address the key's
// default value, which is left to SetRaw, so it is refused here.
bool WindowsRegistry::Set(std::string_view path, std::string_view name, unsigned long type,
                          const void* data, unsigned long size) {
    if (path.empty() || name.empty()) return false;
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, nullptr, 0,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        // The status of the write replaces that of the opening, so the single check below covers
        // both steps.
        status =
            RegSetValueExW(key, Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        lastError_ = SystemText(status);
        return false;
    }
    return true;
}

// Unlike Set, this accepts an empty name and passes null for it, which the registry takes as the
// key's default value. The bytes must already have the registry's layout for the type, including a
// string's terminating NUL.
bool WindowsRegistry::SetRaw(std::string_view path, const std::string& name, uint32_t type,
                             const std::vector<uint8_t>& bytes) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, nullptr, 0,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExW(key, name.empty() ? nullptr : Wide(name).c_str(), 0, type,
                                bytes.data(), static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) lastError_ = SystemText(status);
    return status == ERROR_SUCCESS;
}

bool WindowsRegistry::WriteDword(std::string_view path, std::string_view name, int32_t value) {
    const DWORD v = static_cast<DWORD>(value);
    return Set(path, name, REG_DWORD, &v, sizeof v);
}

bool WindowsRegistry::WriteString(std::string_view path, std::string_view name,
                                  std::string_view value) {
    // A NUL inside would cut the string short where it is read.
    if (value.find('\0') != std::string_view::npos) {
        lastError_ = "a text with a NUL character cannot be stored";
        return false;
    }
    const std::wstring text = Wide(value);
    // A REG_SZ is stored with its terminating NUL, and the size counts bytes: "ab" takes (2 + 1) *
    // 2 = 6.
    return Set(path, name, REG_SZ, text.c_str(),
               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool WindowsRegistry::WriteBinary(std::string_view path, std::string_view name,
                                  const std::vector<uint8_t>& value) {
    return Set(path, name, REG_BINARY, value.data(), static_cast<DWORD>(value.size()));
}

bool WindowsRegistry::DeleteKey(std::string_view path) {
    // The tree's contents first, then the key itself.
    const std::wstring key = Wide(path);
    const LSTATUS tree = RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    if (tree != ERROR_SUCCESS && tree != ERROR_FILE_NOT_FOUND) return false;
    // Not finding the key counts as success in both steps, so deleting an absent key returns true,
    // as does a key that went away together with its tree.
    const LSTATUS self = RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    return self == ERROR_SUCCESS || self == ERROR_FILE_NOT_FOUND;
}

namespace {

// Adds one key and its values to the document, then calls itself for each subkey. A key that
// cannot be opened is left out with everything under it, and the walk goes on with the next one.
void ExportKey(const std::string& path, RegDocument& out) {
    Key key = Open(path, KEY_READ);
    if (!key) return;
    out.CreateKey(path);
    // The longest sizes come without room for a terminating NUL, names in characters and data in
    // bytes. They let the buffers below fit every value without a retry.
    DWORD values = 0, longestName = 0, longestData = 0, subkeys = 0, longestSubkey = 0;
    RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr,
                     &values, &longestName, &longestData, nullptr, nullptr);
    for (DWORD i = 0; i < values; ++i) {
        std::wstring name(longestName + 1, L'\0');
        std::vector<BYTE> data(longestData + 2);
        // The enumeration overwrites both sizes with the actual lengths, so they must be set anew
        // for each value; the resizes below then cut the buffers to what was filled.
        DWORD nameSize = longestName + 1, dataSize = longestData + 2, type = 0;
        if (RegEnumValueW(key.get(), i, name.data(), &nameSize, nullptr, &type, data.data(),
                          &dataSize) != ERROR_SUCCESS)
            continue;
        name.resize(nameSize);
        data.resize(dataSize);
        // The key's default value is "@" in an export.
        const std::string n = name.empty() ? std::string("@") : Utf8(name);
        // Stays false for another kind, for a REG_DWORD that does not hold 4 bytes, or when the
        // document refuses the value; each of these then takes the raw form below.
        const bool written =
            type == REG_DWORD && data.size() == 4 ? out.WriteDword(path, n, DwordOf(data))
            : type == REG_SZ                      ? out.WriteString(path, n, TextOf(data))
            : type == REG_BINARY
                ? out.WriteBinary(path, n, std::vector<uint8_t>(data.begin(), data.end()))
                : false;
        // Every other kind (and a string the file's syntax cannot hold as
        // text) goes as its bytes, as the registry's own export writes it.
        if (!written) out.WriteRaw(path, n, type, std::vector<uint8_t>(data.begin(), data.end()));
    }
    for (DWORD i = 0; i < subkeys; ++i) {
        std::wstring name(longestSubkey + 1, L'\0');
        DWORD size = longestSubkey + 1;
        if (RegEnumKeyExW(key.get(), i, name.data(), &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            continue;
        name.resize(size);
        // Passes the full path down, because ExportKey opens from HKEY_CURRENT_USER each time: "A"
        // with subkey "B" becomes "A\B".
        ExportKey(path + "\\" + Utf8(name), out);
    }
}

}  // namespace

// When the key does not exist, the document comes back without any key.
RegDocument WindowsRegistry::Export(std::string_view path) const {
    RegDocument out("HKEY_CURRENT_USER");
    ExportKey(std::string(path), out);
    return out;
}

bool WindowsRegistry::Import(const RegDocument& document) {
    // The &= below always evaluates its right side, so one failed write turns the result false
    // without stopping the rest.
    bool all = true;
    for (const RegDocument::Key& key : document.keys()) {
        if (!key.header.empty()) continue;  // not under the document's root
        // Done before the entries, so that a key without values is created too.
        all &= CreateKey(key.path);
        for (const RegDocument::Entry& e : key.entries) {
            // "@" is the key's default value, whose name in the registry is empty.
            if (e.name == "@" || e.kind == RegDocument::Kind::Verbatim) {
                uint32_t type = 0;
                std::vector<uint8_t> bytes;
                if (e.kind == RegDocument::Kind::Dword) {
                    type = REG_DWORD;
                    bytes.resize(4);
                    // Lowest byte first, as REG_DWORD is stored: 258 becomes 02 01 00 00.
                    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(e.dword >> (8 * i));
                } else if (e.kind == RegDocument::Kind::String) {
                    const std::wstring text = Wide(e.text);
                    type = REG_SZ;
                    const auto* p = reinterpret_cast<const uint8_t*>(text.c_str());
                    // c_str() guarantees a NUL after the text, so the range may run one unit past
                    // size() and take the terminator along.
                    bytes.assign(p, p + (text.size() + 1) * sizeof(wchar_t));
                } else if (e.kind == RegDocument::Kind::Binary) {
                    type = REG_BINARY;
                    bytes = e.bytes;
                } else if (!RegDocument::RawValue(e, type, bytes)) {
                    continue;  // what the registry has no kind for stays in the file
                }
                all &= SetRaw(key.path, e.name == "@" ? std::string() : e.name, type, bytes);
                continue;
            }
            switch (e.kind) {
                case RegDocument::Kind::Dword:
                    all &= WriteDword(key.path, e.name, e.dword);
                    break;
                case RegDocument::Kind::String:
                    all &= WriteString(key.path, e.name, e.text);
                    break;
                case RegDocument::Kind::Binary:
                    all &= WriteBinary(key.path, e.name, e.bytes);
                    break;
                case RegDocument::Kind::Verbatim:
                    break;  // what the registry has no kind for stays in the file
            }
        }
    }
    return all;
}

// The Windows counterpart of the version that returns null; here the caller receives a registry
// store that it owns.
std::unique_ptr<SystemHive> OpenSystemHive() {
    return std::make_unique<WindowsRegistry>();
}

}  // namespace temparix
