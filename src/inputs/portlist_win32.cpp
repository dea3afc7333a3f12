// The serial ports as the system lists them under
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM ("COM1", ...), in the
// order of their numbers; no port is opened to find them.

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "inputs/portlist.h"

namespace temparix {

std::vector<std::string> ListComPorts(const std::string&) {
    std::vector<std::string> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return ports;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        wchar_t data[64];
        DWORD nameLength = 256, size = sizeof data, type = 0;
        const LONG result = RegEnumValueW(key, i, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &size);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS || type != REG_SZ) continue;
        std::string port;
        for (size_t c = 0; c < size / sizeof(wchar_t) && data[c]; ++c)
            if (data[c] < 0x80) port += static_cast<char>(data[c]);
        if (!port.empty()) ports.push_back(port);
    }
    RegCloseKey(key);
    auto number = [](const std::string& p) { return p.size() > 3 ? std::atoi(p.c_str() + 3) : 0; };
    std::sort(ports.begin(), ports.end(),
              [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
    return ports;
}

}  // namespace temparix
