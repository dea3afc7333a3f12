#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace temparix {

// The text encodings a stored settings file may come in, to and from UTF-8.
void AppendUtf8(std::string& out, uint32_t cp);
// UTF-16 (either byte order) to UTF-8. A value ends at its first NUL and
// fails on a broken surrogate pair; a whole file keeps its NULs and shows a
// broken pair as U+FFFD.
bool Utf16ToUtf8(std::string_view in, bool bigEndian, bool value, std::string& out);
bool IsUtf8(std::string_view s);
std::string FromCp1252(std::string_view s);
// A whole file as UTF-8: UTF-16 with its byte-order mark, UTF-8 with or
// without one, or an old-format file in the Windows code page.
std::string DecodeFile(std::string_view raw);
// UTF-8 to UTF-16LE with a terminating NUL; bytes that are not UTF-8 pass as Latin-1.
std::vector<uint8_t> Utf8ToUtf16Le(std::string_view s);

}  // namespace temparix
