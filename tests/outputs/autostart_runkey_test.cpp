// Starting with the session on Windows: the user's Run key in wine's
// registry (a prefix of this build's own), read back as the session reads it.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "outputs/autostart.h"

namespace temparix::test {
namespace {

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The value "Temparix" as stored: its kind, and its text when it is one.
struct Stored {
    bool exists = false;
    DWORD type = 0;
    std::wstring text;
};

Stored Read() {
    Stored s;
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer;
    s.exists = RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Temparix", RRF_RT_ANY | RRF_NOEXPAND,
                            &s.type, buffer, &size) == ERROR_SUCCESS;
    if (s.exists && (s.type == REG_SZ || s.type == REG_EXPAND_SZ)) s.text = buffer;
    return s;
}

void Write(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"Temparix", 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// On: the quoted program path and "-hide"; off: the empty string, the value
// kept; any text counts as on, another kind as off (and is written over).
TEST(RunKeyAutostart, WritesTheCommandAndKeepsTheValue) {
    auto autostart = Autostart::ForSession();
    ASSERT_TRUE(autostart->Set(true, "C:\\Program Files\\Temparix\\Zeit m\xC3\xA4ssen.exe"));
    EXPECT_TRUE(autostart->IsOn());
    EXPECT_EQ(Read().type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(Read().text, L"\"C:\\Program Files\\Temparix\\Zeit m\u00e4ssen.exe\" -hide");

    ASSERT_TRUE(autostart->Set(false, ""));
    EXPECT_FALSE(autostart->IsOn());
    EXPECT_TRUE(Read().exists) << "the value is never deleted";
    EXPECT_EQ(Read().text, L"");

    const wchar_t other[] = L"C:\\Elsewhere\\other.exe";
    Write(REG_SZ, other, sizeof other);
    EXPECT_TRUE(autostart->IsOn()) << "any text counts as on";

    const DWORD number = 1;
    Write(REG_DWORD, &number, sizeof number);
    EXPECT_FALSE(autostart->IsOn()) << "a value of another kind starts nothing";
    ASSERT_TRUE(autostart->Set(true, "C:\\Temparix\\temparix.exe"));
    EXPECT_EQ(Read().type, static_cast<DWORD>(REG_SZ));
    EXPECT_TRUE(autostart->IsOn());

    // A path that would break out of its quotes is not written.
    EXPECT_FALSE(autostart->Set(true, "C:\\a\" -evil \"b.exe"));
    EXPECT_EQ(Read().text, L"\"C:\\Temparix\\temparix.exe\" -hide");
    autostart->Set(false, "");
}

}  // namespace
}  // namespace temparix::test
