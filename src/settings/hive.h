#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace temparix {

// Keys and values in the registry's three kinds (DWORD, string, 8-byte and
// other binary), wherever they are kept: a registry export file held in
// memory (RegDocument) or the Windows registry itself (WindowsRegistry).
// Paths are relative to the hive's root ("SOFTWARE\Brandolimex\Temparix");
// key paths and value names compare without case, as the registry does.
class Hive {
  public:
    enum class Read { Ok, Missing, WrongKind };

    virtual ~Hive() = default;

    virtual bool HasKey(std::string_view path) const = 0;
    // A value of another kind is WrongKind, never converted: a load stops there.
    virtual Read ReadDword(std::string_view path, std::string_view name, int32_t& out) const = 0;
    virtual Read ReadString(std::string_view path, std::string_view name,
                            std::string& out) const = 0;
    virtual Read ReadBinary(std::string_view path, std::string_view name,
                            std::vector<uint8_t>& out) const = 0;

    // Writing creates the key when needed and replaces a value of the same
    // name whatever its kind; false when the value cannot be kept.
    virtual bool CreateKey(std::string_view path) = 0;
    virtual bool WriteDword(std::string_view path, std::string_view name, int32_t value) = 0;
    virtual bool WriteString(std::string_view path, std::string_view name,
                             std::string_view value) = 0;
    virtual bool WriteBinary(std::string_view path, std::string_view name,
                             const std::vector<uint8_t>& value) = 0;
};

// The system's own store where it has one: the registry under
// HKEY_CURRENT_USER on Windows. Null elsewhere, where the settings live in a
// file of the registry's export form.
class SystemHive : public Hive {
  public:
    // The system's text for the last failed write (a good one after it
    // leaves it), empty before any failed.
    virtual const std::string& lastError() const = 0;
};
std::unique_ptr<SystemHive> OpenSystemHive();

}  // namespace temparix
