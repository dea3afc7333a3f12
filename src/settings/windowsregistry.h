#pragma once

#include <string>
#include <string_view>

#include "settings/hive.h"
#include "settings/regdocument.h"

namespace temparix {

// The Windows registry under HKEY_CURRENT_USER as a Hive: the store's
// backend on Windows, where the settings live in
// HKEY_CURRENT_USER\SOFTWARE\Brandolimex\... as the program has always kept
// them. DWORD is REG_DWORD, a string REG_SZ (UTF-16 in the registry, UTF-8
// here), binary REG_BINARY; any other kind reads as WrongKind.
//
// A registry export file (.reg) carries settings between this backend and
// the file the Linux build keeps: Export writes a key and everything under it
// into a RegDocument, Import writes a document's values into the registry.
class WindowsRegistry final : public SystemHive {
  public:
    bool HasKey(std::string_view path) const override;
    Read ReadDword(std::string_view path, std::string_view name, int32_t& out) const override;
    Read ReadString(std::string_view path, std::string_view name, std::string& out) const override;
    Read ReadBinary(std::string_view path, std::string_view name,
                    std::vector<uint8_t>& out) const override;
    bool CreateKey(std::string_view path) override;
    bool WriteDword(std::string_view path, std::string_view name, int32_t value) override;
    bool WriteString(std::string_view path, std::string_view name, std::string_view value) override;
    bool WriteBinary(std::string_view path, std::string_view name,
                     const std::vector<uint8_t>& value) override;

    // Removes a key with everything under it; true when it is gone.
    bool DeleteKey(std::string_view path);
    // The key and its subkeys with their values of the three kinds.
    RegDocument Export(std::string_view path) const;
    // Every value of the three kinds in the document, under HKEY_CURRENT_USER;
    // false when one could not be written (the rest are written all the same).
    bool Import(const RegDocument& document);

    const std::string& lastError() const override { return lastError_; }

  private:
    bool Set(std::string_view path, std::string_view name, unsigned long type, const void* data,
             unsigned long size);
    // A value of any kind by its bytes; an empty name is the key's default value.
    bool SetRaw(std::string_view path, const std::string& name, uint32_t type,
                const std::vector<uint8_t>& bytes);
    std::string lastError_;
};

}  // namespace temparix
