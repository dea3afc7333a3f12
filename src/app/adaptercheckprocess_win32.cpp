#include <windows.h>
// After windows.h:
#include <tlhelp32.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>

#include "app/adaptercheckprocess.h"
#include "platform/files.h"

namespace temparix::check {
namespace {

// A round is the checker started again, told by these two which round it is
// and where the shared block is (an inherited handle).
constexpr wchar_t kRoundVariable[] = L"TEMPARIX_CHECK_ROUND";
constexpr wchar_t kBlockVariable[] = L"TEMPARIX_CHECK_BLOCK";
// How a round that was aborted ends: the system's status for a fatal
// application exit, which no round's failure count reaches.
constexpr DWORD kAborted = 0x40000015;

HANDLE block = nullptr;

std::wstring Variable(const wchar_t* name) {
    wchar_t value[64] = {};
    const DWORD n = GetEnvironmentVariableW(name, value, 64);
    return n > 0 && n < 64 ? std::wstring(value, n) : std::wstring();
}

LONG WINAPI EndWithTheException(EXCEPTION_POINTERS* info) {
    // The status is the exception's code; no debugger and no box.
    TerminateProcess(GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

void EndAborted(int) {
    TerminateProcess(GetCurrentProcess(), kAborted);
}

std::string CrashText(DWORD status) {
    switch (status) {
        case kAborted:
            return "Aborted";
        case EXCEPTION_ACCESS_VIOLATION:
            return "access violation";
        case EXCEPTION_STACK_OVERFLOW:
            return "stack overflow";
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
            return "division by zero";
        case EXCEPTION_ILLEGAL_INSTRUCTION:
            return "illegal instruction";
        default:
            break;
    }
    char text[48];
    std::snprintf(text, sizeof text, "exception 0x%08lx", static_cast<unsigned long>(status));
    return text;
}

// One argument as the system's command-line parsing reads it back.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, the quote escaped.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');  // before the closing quote
    return out + L"\"";
}

// Starts `commandLine` and waits for it: the exit status, or false when it
// did not start.
bool RunAndWait(const wchar_t* application, std::wstring commandLine, bool inherit, DWORD& status) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application, commandLine.data(), nullptr, nullptr, inherit, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

void* SharedBlock(size_t size) {
    const std::wstring inherited = Variable(kBlockVariable);
    if (!inherited.empty()) {
        block = reinterpret_cast<HANDLE>(
            static_cast<uintptr_t>(std::wcstoull(inherited.c_str(), nullptr, 10)));
    } else {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        block = CreateFileMappingW(INVALID_HANDLE_VALUE, &inheritable, PAGE_READWRITE, 0,
                                   static_cast<DWORD>(size), nullptr);
    }
    return block ? MapViewOfFile(block, FILE_MAP_ALL_ACCESS, 0, 0, size) : nullptr;
}

int RoundOfThisProcess() {
    const std::wstring round = Variable(kRoundVariable);
    const int number = round.empty() ? 0 : std::wcstol(round.c_str(), nullptr, 10);
    if (number > 0) {
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
        SetUnhandledExceptionFilter(EndWithTheException);
        std::signal(SIGABRT, EndAborted);
    }
    return number;
}

int RunRound(Round, int number, std::string& crash) {
    std::fflush(stdout);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The same command line, with the round and the block in the environment.
    SetEnvironmentVariableW(kRoundVariable, std::to_wstring(number).c_str());
    SetEnvironmentVariableW(kBlockVariable,
                            std::to_wstring(reinterpret_cast<uintptr_t>(block)).c_str());
    DWORD status = 1;
    const bool ran = RunAndWait(self, GetCommandLineW(), true, status);
    SetEnvironmentVariableW(kRoundVariable, nullptr);
    SetEnvironmentVariableW(kBlockVariable, nullptr);
    if (!ran) {
        crash = "the round did not start";
        return -1;
    }
    if (status == kAborted || status >= 0xC0000000) {
        crash = CrashText(status);
        return -1;
    }
    return static_cast<int>(status);
}

int ThreadCount() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    const DWORD self = GetCurrentProcessId();
    int n = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == self) ++n;
    CloseHandle(snapshot);
    return n;
}

int RunProgram(const std::vector<std::string>& program) {
    std::wstring line;
    for (const std::string& a : program) {
        if (!line.empty()) line += L' ';
        line += Quoted(PathOf(a).wstring());
    }
    DWORD status = 1;
    if (!RunAndWait(nullptr, line, false, status)) return -1;
    return static_cast<int>(status);
}

std::string OwnFolder() {
    wchar_t self[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return Utf8Of(std::filesystem::path(std::wstring(self, n)).parent_path());
}

bool HasFolder(const std::string& name) {
    return name.find_first_of("/\\:") != std::string::npos;
}

}  // namespace temparix::check
