// A client of the automation object through the interface's slots, not
// IDispatch, as a compiled program uses it:
//   control_client cases CASES   runs the member cases of the shared table
//   control_client hold          takes an object, says "holding", and lets
//                                go when a line arrives on its input
// Prints one line per failed case and "N cases, M failed"; the exit code is
// the number failed (100 when no object was had).

#include <windows.h>
// After windows.h:
#include <oleauto.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "Temparix.h"

namespace {

// Fail adds to this count and RunCases returns it, so it ends up as the exit code of a cases run.
int failed = 0;
// Keeps the note about missing error information to one line per run, however many bad cases meet
// it.
bool reasonMissingSaid = false;

void Fail(int number, const std::string& line, const std::string& text) {
    ++failed;
    std::cout << "FAIL: case " << number << " (" << line << "): " << text << std::endl;
}

// Eight digits with leading zeros, so DISP_E_EXCEPTION prints as 80020009. HRESULT is signed; the
// cast makes it match the %lx format.
std::string Hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(hr));
    return text;
}

// The reason the object gave for its last failure, from the thread's error information.
std::string Reason() {
    // GetErrorInfo hands over the thread's error object and clears it, so a second call without a
    // new failure finds nothing. It answers S_FALSE, a success code, when there is none; hence the
    // comparison with S_OK.
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info) return std::string();
    // Null at the start, so a getter that sets nothing contributes an empty part. When an error
    // object exists the result holds at least ": "; an empty string therefore means that there was
    // no object at all.
    BSTR source = nullptr, description = nullptr;
    info->GetSource(&source);
    info->GetDescription(&description);
    std::wstring text =
        std::wstring(source ? source : L"") + L": " + std::wstring(description ? description : L"");
    // The caller owns both strings and frees them; SysFreeString accepts null.
    SysFreeString(source);
    SysFreeString(description);
    info->Release();
    return std::string(text.begin(), text.end());
}

// Gives LONG and DOUBLE properties one shape, with double as the common type, so RunCases can
// handle them alike.
struct Property {
    bool isDouble;
    std::function<HRESULT(IControl*, double*)> get;
    std::function<HRESULT(IControl*, double)> put;
};

// The accessors are template arguments, so the lambdas capture nothing and call the interface's
// slot directly.
template <HRESULT (STDMETHODCALLTYPE IControl::*Get)(LONG*),
          HRESULT (STDMETHODCALLTYPE IControl::*Put)(LONG)>
Property Long() {
    return {false,
            [](IControl* c, double* v) {
                // The slot needs a LONG to write to. Widening it to double afterwards is exact for
                // 32 bits; after a failed call that leaves it alone, the caller reads 0.
                LONG l = 0;
                const HRESULT hr = (c->*Get)(&l);
                *v = l;
                return hr;
            },
            [](IControl* c, double v) { return (c->*Put)(static_cast<LONG>(v)); }};
}

template <HRESULT (STDMETHODCALLTYPE IControl::*Get)(DOUBLE*),
          HRESULT (STDMETHODCALLTYPE IControl::*Put)(DOUBLE)>
Property Double() {
    return {true, [](IControl* c, double* v) { return (c->*Get)(v); },
            [](IControl* c, double v) { return (c->*Put)(v); }};
}

// Built on the first call and kept until exit, so iterators into it stay valid. The keys must
// match the table's second word exactly, case included.
const std::map<std::string, Property>& Properties() {
    static const std::map<std::string, Property> all{
        {"Stunde", Long<&IControl::get_Stunde, &IControl::put_Stunde>()},
        {"Minute", Long<&IControl::get_Minute, &IControl::put_Minute>()},
        {"Sekunde", Double<&IControl::get_Sekunde, &IControl::put_Sekunde>()},
        {"BlinkStunde", Long<&IControl::get_BlinkStunde, &IControl::put_BlinkStunde>()},
        {"BlinkMinute", Long<&IControl::get_BlinkMinute, &IControl::put_BlinkMinute>()},
        {"BlinkSekunde", Double<&IControl::get_BlinkSekunde, &IControl::put_BlinkSekunde>()},
        {"Blink", Long<&IControl::get_Blink, &IControl::put_Blink>()},
        {"NullStop", Long<&IControl::get_NullStop, &IControl::put_NullStop>()},
        {"Aktiv", Long<&IControl::get_Aktiv, &IControl::put_Aktiv>()},
    };
    return all;
}

// An unknown name gives E_NOTIMPL, which the caller reports as a failed case.
HRESULT CallMethod(IControl* c, const std::string& name, const std::string& argument,
                   LONG* result) {
    // "-" holds the argument's place in the table: in "call Stop - 5" it keeps 5 as the fourth
    // word, the expected result.
    const LONG upDown = argument == "-" ? 0 : std::atol(argument.c_str());
    if (name == "StartStop") return c->StartStop(static_cast<INT>(upDown), result);
    if (name == "Start") return c->Start(upDown, result);
    if (name == "Stop") return c->Stop(result);
    if (name == "Zwischenzeit") return c->Zwischenzeit();
    return E_NOTIMPL;
}

int RunCases(IControl* control, const char* path) {
    std::ifstream cases(path);
    std::string line;
    int number = 0, total = 0;
    while (std::getline(cases, line)) {
        // Counts comments and blank lines too, so a reported number is the line's place in the
        // table file.
        ++number;
        // The word extraction would skip a '\r' as white space anyway; removing it keeps it out of
        // the line that Fail prints.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string op, member, a, b;
        words >> op >> member >> a >> b;
        if (op.empty() || op[0] == '#') continue;
        ++total;
        // Looked up before the operation is known. Methods are not in the map, so "call" must be
        // handled before the check for an unknown member.
        const auto property = Properties().find(member);
        if (op == "call") {
            LONG result = 0;
            const HRESULT hr = CallMethod(control, member, a, &result);
            // Zwischenzeit has no result parameter, so only its HRESULT counts.
            if (FAILED(hr))
                Fail(number, line, "failed with " + Hex(hr));
            else if (member != "Zwischenzeit" && result != std::atol(b.c_str()))
                Fail(number, line, "returned " + std::to_string(result));
            continue;
        }
        if (property == Properties().end()) {
            Fail(number, line, "unknown member");
            continue;
        }
        // The value to write for "put" and "bad", the value expected back for "get".
        const double value = std::strtod(a.c_str(), nullptr);
        if (op == "put") {
            const HRESULT hr = property->second.put(control, value);
            if (FAILED(hr)) Fail(number, line, "failed with " + Hex(hr) + " " + Reason());
        } else if (op == "get") {
            double read = 0;
            const HRESULT hr = property->second.get(control, &read);
            if (FAILED(hr))
                Fail(number, line, "failed with " + Hex(hr));
            else if (std::fabs(read - value) > 1e-9)
                Fail(number, line, "read " + std::to_string(read));
        } else if (op == "bad") {
            const HRESULT hr = property->second.put(control, value);
            // Fetched straight after the put, before another COM call can replace the thread's
            // error information.
            const std::string reason = Reason();
            if (hr != DISP_E_EXCEPTION) {
                Fail(number, line, "answered " + Hex(hr) + ", not DISP_E_EXCEPTION");
            } else if (reason.empty()) {
                // The server sets it (a script sees it in the exception it
                // gets); a COM that does not carry it between processes
                // leaves this thread without it.
                if (!reasonMissingSaid)
                    std::cout << "note: the error information did not reach this process"
                              << std::endl;
                // Missing error information is noted but not counted as a failure, as the HRESULT
                // was already right.
                reasonMissingSaid = true;
            } else if (reason.rfind("Temparix.Control: ", 0) != 0 || reason.size() < 20) {
                // The prefix has 18 characters, so a length of at least 20 demands two or more
                // characters of description after it.
                Fail(number, line, "not the object's reason: \"" + reason + "\"");
            }
        } else {
            Fail(number, line, "unknown case");
        }
    }
    // What no script can write: numbers that are none.
    for (const double odd : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // Each value is one case although it goes to two properties; a table with 10 cases gives a
        // total of 13. Both puts must be refused, and a failure is reported as case 0, having no
        // table line.
        ++total;
        const HRESULT second = control->put_Sekunde(odd), blink = control->put_BlinkSekunde(odd);
        if (second != DISP_E_EXCEPTION || blink != DISP_E_EXCEPTION)
            Fail(0, "put " + std::to_string(odd), "answered " + Hex(second) + "/" + Hex(blink));
    }
    std::cout << total << " cases, " << failed << " failed" << std::endl;
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 100;
    IControl* control = nullptr;
    // CLSCTX_LOCAL_SERVER asks for an object in another process, so the calls and their error
    // information have to cross a process boundary.
    const HRESULT hr = CoCreateInstance(CLSID_Control, nullptr, CLSCTX_LOCAL_SERVER, IID_IControl,
                                        reinterpret_cast<void**>(&control));
    if (FAILED(hr) || !control) {
        std::cout << "no object: " << Hex(hr) << std::endl;
        return 100;
    }
    int status = 0;
    if (mode == "cases" && argc > 2) {
        status = RunCases(control, argv[2]);
    } else if (mode == "hold") {
        LONG active = 0;
        control->get_Aktiv(&active);
        // std::endl flushes, so a process reading this output through a pipe sees the line before
        // the wait begins.
        std::cout << "holding, Aktiv " << active << std::endl;
        std::string line;
        // End of input ends the wait as well, so closing the pipe also lets the object go.
        std::getline(std::cin, line);
    } else {
        std::cout << "usage: control_client cases CASES | hold" << std::endl;
        status = 100;
    }
    // The reference has to go before CoUninitialize, after which the interface pointer may no
    // longer be used.
    control->Release();
    CoUninitialize();
    return status;
}
