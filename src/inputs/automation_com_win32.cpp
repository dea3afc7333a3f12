// The automation object as a local COM server: the class factory, the
// objects with their slots and their IDispatch from the type library, the
// server's lock count, and the registry entries.

#include <windows.h>
// After windows.h:
#include <oleauto.h>

#include <exception>
#include <new>
#include <set>

#include "Temparix.h"  // made from Temparix.idl
#include "inputs/automation_com_win32.h"
#include "inputs/controlmembers.h"
#include "platform/comheld_win32.h"
#include "platform/files.h"
#include "platform/systemtext.h"

// The per-user type library registration oleaut32 exports (Windows Vista
// on); mingw-w64's headers do not declare it.
extern "C" {
// The path parameter is not const, so the caller hands over a writable copy of the path rather
// than the string it was given.
HRESULT WINAPI RegisterTypeLibForUser(ITypeLib* library, OLECHAR* path, OLECHAR* helpFolder);
HRESULT WINAPI UnRegisterTypeLibForUser(REFGUID library, WORD major, WORD minor, LCID locale,
                                        SYSKIND kind);
}

namespace temparix {

namespace {

constexpr const wchar_t* kClassKey = L"CLSID\\{60820E82-F250-4B23-930F-F1696F153CD4}";
// Carries the same id as kClassKey without the CLSID prefix, because it is stored as a value below
// the ProgID. The two strings must change together.
constexpr const wchar_t* kClassId = L"{60820E82-F250-4B23-930F-F1696F153CD4}";
constexpr const wchar_t* kUserClasses = L"Software\\Classes";

class ControlObject;
class ControlFactory;

}  // namespace

// The state shared by the server, its class factory and the objects it has handed out. Factory and
// objects reach the clock's members and the lock count through it, so it has to outlive the
// factory, and objects that may live longer are cut off from it first.
struct ComAutomationServer::Impl {
    Impl(ComAutomationServer& owner, Settings& settings, ClockEngine& engine, Commands& commands,
         const TimerService& timers, EventLog& log)
        : owner(owner), members(settings, engine, commands, timers, log) {}

    // Called once by each new object and once for each LockServer(TRUE), so one number covers both
    // ways a client can hold the server.
    void Lock() { ++locks; }
    // The callback runs inside the client's own Release or LockServer(FALSE) call. With one object
    // and one server lock the count is 2; releasing the object leaves 1, and only dropping the
    // lock as well reaches 0 and reports.
    void Unlock() {
        if (--locks == 0 && owner.onLastClientGone) owner.onLastClientGone();
    }

    ComAutomationServer& owner;
    ControlMembers members;
    Held<ITypeInfo> typeInfo;  // the interface's, whose Invoke calls the slots
    std::unique_ptr<ControlFactory> factory;
    // Not owned: an object enters itself when constructed and leaves in its last Release. The
    // server's destructor uses the set to find the objects it must cut off.
    std::set<ControlObject*> objects;
    // Means something only while classRegistered is true; it is what CoRevokeClassObject needs to
    // withdraw the class.
    DWORD cookie = 0;
    bool classRegistered = false;
    // Remembers that CoInitializeEx succeeded, even if a later step of Announce failed, so that
    // the destructor makes exactly one matching CoUninitialize call.
    bool comStarted = false;
    int locks = 0;
};

namespace {

// The reason of a refusal, or of a failure inside a member, for the client:
// DISP_E_EXCEPTION with the thread's error information.
HRESULT Refuse(const std::string& why) {
    // If the error object cannot be made, the client still gets DISP_E_EXCEPTION, just without a
    // text.
    Held<ICreateErrorInfo> create;
    if (SUCCEEDED(CreateErrorInfo(create.out()))) {
        const std::wstring text = PathOf(why).wstring();
        create->SetDescription(const_cast<LPOLESTR>(text.c_str()));
        create->SetSource(const_cast<LPOLESTR>(ComAutomationServer::kProgId));
        // Names the same interface that InterfaceSupportsErrorInfo answers S_OK for; a client asks
        // there whether the thread's error information belongs to the failed call.
        create->SetGUID(IID_IControl);
        Held<IErrorInfo> info;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(info.out()))))
            SetErrorInfo(0, info.get());
    }
    return DISP_E_EXCEPTION;
}

// One object given to a client. Each slot forwards to Read, Write or Call, which pass through
// Guarded to the shared members table. The object counts its own references and deletes itself,
// and it may outlive the server, in which case server_ is null and calls that need the server
// fail.
class ControlObject final : public IControl, public ISupportErrorInfo {
  public:
    // Entering the set and taking a lock belong together; the last Release undoes both, unless the
    // server has cut the object off before.
    explicit ControlObject(ComAutomationServer::Impl& server) : server_(&server) {
        server_->objects.insert(this);
        server_->Lock();
    }
    ControlObject(const ControlObject&) = delete;
    ControlObject& operator=(const ControlObject&) = delete;

    // The server ends before this object: its calls fail from now on.
    void CutOff() { server_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // The object inherits IUnknown twice, through IControl and through ISupportErrorInfo. COM
        // compares IUnknown pointers to tell objects apart, so that request must give the same
        // base each time, here IControl's.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IControl)
            *out = static_cast<IControl*>(this);
        else if (iid == IID_ISupportErrorInfo)
            *out = static_cast<ISupportErrorInfo*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // A plain increment is enough because calls arrive one at a time on the thread that announced
    // the server.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because references_ is gone once the object has deleted itself.
        const ULONG left = --references_;
        if (left == 0) {
            if (server_) {
                // The object leaves the set before Unlock, which may run onLastClientGone;
                // whatever the callback does, it no longer finds this object among the live ones.
                server_->objects.erase(this);
                server_->Unlock();
            }
            delete this;
        }
        return left;
    }

    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
        return iid == IID_IControl ? S_OK : S_FALSE;
    }

    // IDispatch, from the type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // A cut-off object reports 0 descriptions with S_OK instead of failing, which is a valid
        // answer meaning that no type information is offered.
        if (!count) return E_POINTER;
        *count = server_ && server_->typeInfo.get() ? 1 : 0;
        return S_OK;
    }
    // The caller receives a reference of its own and must release it. There is a single
    // description, so index 0 is the only one accepted.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (!server_) return CO_E_OBJNOTCONNECTED;
        if (index != 0) return DISP_E_BADINDEX;
        *info = server_->typeInfo.get();
        (*info)->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        // Names are looked up in the type library's description, so the ids returned are the ones
        // Invoke understands. The interface id and the locale are not consulted.
        if (!server_) return CO_E_OBJNOTCONNECTED;
        return DispGetIDsOfNames(server_->typeInfo.get(), names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* badArgument) override {
        // IDispatch reserves this parameter, and callers must pass IID_NULL.
        if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        if (!server_) return CO_E_OBJNOTCONNECTED;
        // DispInvoke converts the arguments to the types the description gives and then calls the
        // matching slot of this object. Late-bound clients therefore pass the same checks and
        // refusals as those calling the slots directly.
        return DispInvoke(static_cast<IControl*>(this), server_->typeInfo.get(), id, flags, params,
                          result, exception, badArgument);
    }

    // IControl, in its slots' order.
    HRESULT STDMETHODCALLTYPE get_Stunde(LONG* value) override {
        return Read(ControlMember::Hour, value);
    }
    HRESULT STDMETHODCALLTYPE put_Stunde(LONG value) override {
        return Write(ControlMember::Hour, value);
    }
    HRESULT STDMETHODCALLTYPE get_Minute(LONG* value) override {
        return Read(ControlMember::Minute, value);
    }
    HRESULT STDMETHODCALLTYPE put_Minute(LONG value) override {
        return Write(ControlMember::Minute, value);
    }
    HRESULT STDMETHODCALLTYPE get_Sekunde(DOUBLE* value) override {
        return Read(ControlMember::Second, value);
    }
    HRESULT STDMETHODCALLTYPE put_Sekunde(DOUBLE value) override {
        return Write(ControlMember::Second, value);
    }
    HRESULT STDMETHODCALLTYPE StartStop(INT upDown, LONG* result) override {
        return Call(ControlMember::StartStop, upDown, result);
    }
    HRESULT STDMETHODCALLTYPE Zwischenzeit() override {
        // This slot has no result to give back, but Call rejects a null pointer, so it gets a
        // throwaway variable.
        LONG ignored = 0;
        return Call(ControlMember::Lap, 0, &ignored);
    }
    HRESULT STDMETHODCALLTYPE get_BlinkStunde(LONG* value) override {
        return Read(ControlMember::BlinkHour, value);
    }
    HRESULT STDMETHODCALLTYPE put_BlinkStunde(LONG value) override {
        return Write(ControlMember::BlinkHour, value);
    }
    HRESULT STDMETHODCALLTYPE get_BlinkMinute(LONG* value) override {
        return Read(ControlMember::BlinkMinute, value);
    }
    HRESULT STDMETHODCALLTYPE put_BlinkMinute(LONG value) override {
        return Write(ControlMember::BlinkMinute, value);
    }
    HRESULT STDMETHODCALLTYPE get_BlinkSekunde(DOUBLE* value) override {
        return Read(ControlMember::BlinkSecond, value);
    }
    HRESULT STDMETHODCALLTYPE put_BlinkSekunde(DOUBLE value) override {
        return Write(ControlMember::BlinkSecond, value);
    }
    HRESULT STDMETHODCALLTYPE Start(LONG upDown, LONG* result) override {
        return Call(ControlMember::Start, upDown, result);
    }
    HRESULT STDMETHODCALLTYPE Stop(LONG* result) override {
        return Call(ControlMember::Stop, 0, result);
    }
    HRESULT STDMETHODCALLTYPE get_Blink(LONG* value) override {
        return Read(ControlMember::BlinkAtTime, value);
    }
    HRESULT STDMETHODCALLTYPE put_Blink(LONG value) override {
        return Write(ControlMember::BlinkAtTime, value);
    }
    HRESULT STDMETHODCALLTYPE get_NullStop(LONG* value) override {
        return Read(ControlMember::StopAtTime, value);
    }
    HRESULT STDMETHODCALLTYPE put_NullStop(LONG value) override {
        return Write(ControlMember::StopAtTime, value);
    }
    HRESULT STDMETHODCALLTYPE get_Aktiv(LONG* value) override {
        return Read(ControlMember::Active, value);
    }
    HRESULT STDMETHODCALLTYPE put_Aktiv(LONG value) override {
        return Write(ControlMember::Active, value);
    }

  private:
    // Private, so that an object can be neither placed on the stack nor deleted from outside; only
    // its last Release ends it.
    ~ControlObject() = default;

    // Nothing a member throws leaves the server: the client gets the reason.
    template <class Act>
    HRESULT Guarded(Act act) {
        // After CutOff the members may already be destroyed, so this must come before anything
        // touches server_.
        if (!server_) return CO_E_OBJNOTCONNECTED;
        try {
            return act(server_->members);
        } catch (const std::exception& e) {
            return Refuse(e.what());
        } catch (...) {
            // Something thrown that is not a std::exception carries no text, so the client gets a
            // fixed one.
            return Refuse("the member failed");
        }
    }
    template <class T>
    HRESULT Read(ControlMember member, T* value) {
        // Checked before the member is read. Get returns a double for every member, and the cast
        // brings it to the slot's type, so an hour of 7.0 arrives as the LONG 7.
        if (!value) return E_POINTER;
        return Guarded([&](ControlMembers& members) {
            *value = static_cast<T>(members.Get(member));
            return S_OK;
        });
    }
    // Takes a double for LONG and DOUBLE slots alike; a 32-bit LONG converts without loss. A
    // refusal becomes the member's name, a colon and the reason.
    HRESULT Write(ControlMember member, double value) {
        return Guarded([&](ControlMembers& members) {
            const ControlRefusal refusal = members.Put(member, value);
            if (refusal == ControlRefusal::None) return S_OK;
            return Refuse(std::string(InfoOf(member).name) + ": " + RefusalText(refusal));
        });
    }
    HRESULT Call(ControlMember member, int32_t upDown, LONG* result) {
        if (!result) return E_POINTER;
        return Guarded([&](ControlMembers& members) {
            // Receives the answer as int32_t, which is a different type from LONG. The client's
            // variable is written only after the call was accepted, so a refusal leaves it as it
            // was.
            int32_t ranBefore = 0;
            const ControlRefusal refusal = members.Call(member, upDown, &ranBefore);
            if (refusal != ControlRefusal::None)
                return Refuse(std::string(InfoOf(member).name) + ": " + RefusalText(refusal));
            *result = ranBefore;
            return S_OK;
        });
    }

    // Null once the server has gone; every use has to check it first.
    ComAutomationServer::Impl* server_;
    // Starts at 1 for the creator, so the object stays alive while CreateInstance queries it.
    ULONG references_ = 1;
};

// The class object: lives as long as the server, which registers it.
class ControlFactory final : public IClassFactory {
  public:
    explicit ControlFactory(ComAutomationServer::Impl& server) : server_(server) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            // No AddRef is needed, since the factory's reference count is fixed.
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the server owns the factory through a unique_ptr. Release
    // must not return 0, which would tell the caller that the factory is gone.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The object cannot be made part of another one, as it always answers IUnknown itself.
        if (outer) return CLASS_E_NOAGGREGATION;
        ControlObject* object = new (std::nothrow) ControlObject(server_);
        if (!object) return E_OUTOFMEMORY;
        const HRESULT hr = object->QueryInterface(iid, out);
        // Gives up the creator's reference. After a successful query the count goes from 2 to 1
        // and the client holds the object; after a failed one it goes from 1 to 0, which deletes
        // the object and takes back its lock.
        object->Release();
        return hr;
    }
    // Server locks go into the same count as objects, so a client can keep the program running
    // without holding an object.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            server_.Lock();
        else
            server_.Unlock();
        return S_OK;
    }

  private:
    ComAutomationServer::Impl& server_;
};

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A truncated path returns the full buffer size, so only a smaller number means that the
        // path is complete. The buffer then doubles, from 260 to 520 to 1040 characters. A failure
        // returns 0 and ends the loop with an empty path.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The command line COM starts the server with: the program's path, in its
// short form when it has a blank; quoted when even that has one (a volume
// without short names), so the path is never split at the blank.
std::wstring ServerCommand(const std::wstring& programPath) {
    std::wstring path = programPath;
    if (path.find_first_of(L" \t") != std::wstring::npos) {
        std::wstring shortPath(path.size() + 1, L'\0');
        const DWORD n =
            GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
        // 0 means failure and a number not below the buffer's size means it was too small; in both
        // cases the long path stays and is quoted below.
        if (n > 0 && n < shortPath.size()) path.assign(shortPath.data(), n);
        if (path.find_first_of(L" \t") != std::wstring::npos) path = L"\"" + path + L"\"";
    }
    // C:\Apps\t.exe gives C:\Apps\t.exe /Automation. C:\My Apps\t.exe becomes something like
    // C:\MYAPPS~1\t.exe /Automation, or "C:\My Apps\t.exe" /Automation where there is no short
    // name. The switch stays outside the quotes.
    return path + L" /Automation";
}

// Creates the key and any missing parents. A null name writes the key's default value.
bool SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the terminating null: "Apartment" has 9 characters and is
    // stored as 20 bytes.
    const LONG done =
        RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
    return done == ERROR_SUCCESS;
}

// Returns an empty string when the value is missing, is not a string or does not fit the buffer,
// so the caller cannot tell these cases apart.
std::wstring ReadText(HKEY root, const std::wstring& key, const wchar_t* name) {
    wchar_t value[1024];
    DWORD size = sizeof value;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return std::wstring();
    return value;
}

bool WriteEntries(HKEY root, const std::wstring& prefix, const std::wstring& command) {
    const std::wstring classKey = prefix + kClassKey;
    const std::wstring progKey = prefix + ComAutomationServer::kProgId;
    // Stops at the first entry that fails and leaves the earlier ones in place. The links go both
    // ways: the ProgID leads to the class id, and the class names its ProgID.
    return SetText(root, classKey, nullptr, L"") &&
           SetText(root, classKey + L"\\LocalServer32", nullptr, command) &&
           SetText(root, classKey + L"\\LocalServer32", L"ThreadingModel", L"Apartment") &&
           SetText(root, progKey, nullptr, L"") &&
           SetText(root, progKey + L"\\CLSID", nullptr, kClassId) &&
           SetText(root, classKey + L"\\ProgID", nullptr, ComAutomationServer::kProgId);
}

}  // namespace

ComAutomationServer::ComAutomationServer(Settings& settings, ClockEngine& engine,
                                         Commands& commands, const TimerService& timers,
                                         EventLog& log)
    : impl_(std::make_unique<Impl>(*this, settings, engine, commands, timers, log)) {}

ComAutomationServer::~ComAutomationServer() {
    // Comes first, so that no client can obtain a new object while the existing ones are being cut
    // off.
    if (impl_->classRegistered) CoRevokeClassObject(impl_->cookie);
    // Clients still holding objects lose them; what they still hold answers
    // that it is cut off.
    onLastClientGone = nullptr;
    // A copy, because the loop and any Release it sets off remove entries from the original set.
    const std::set<ControlObject*> live = impl_->objects;
    for (ControlObject* object : live) {
        // Disconnecting an earlier object may have released this one too, in which case the copied
        // pointer no longer points to anything.
        if (!impl_->objects.count(object)) continue;
        // Keeps the object alive while CoDisconnectObject drops the references held for remote
        // clients; otherwise it could delete itself before CutOff.
        object->AddRef();
        CoDisconnectObject(static_cast<IControl*>(object), 0);
        impl_->objects.erase(object);
        // Has to precede the Release below, which would otherwise reach back into the server's set
        // and lock count.
        object->CutOff();
        object->Release();
    }
    // COM pointers must be released while COM is still initialised on the thread.
    impl_->typeInfo.Reset();
    if (impl_->comStarted) CoUninitialize();
}

bool ComAutomationServer::Announce(std::string* why) {
    // Builds texts such as "LoadTypeLibEx: " followed by the system's message; a null pointer
    // means that the caller does not want the reason.
    auto failed = [why](const char* what, HRESULT hr) {
        if (why) *why = std::string(what) + ": " + ResultText(hr);
        return false;
    };
    // Also succeeds when the thread already has a single-threaded apartment, and that success
    // needs its CoUninitialize too. It fails if the thread was set up for the multithreaded one.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(hr)) return failed("CoInitializeEx", hr);
    impl_->comStarted = true;

    Held<ITypeLib> library;
    // REGKIND_NONE reads the library out of the running program without registering it.
    hr = LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, library.out());
    if (FAILED(hr)) return failed("LoadTypeLibEx", hr);
    Held<ITypeInfo> described;
    hr = library->GetTypeInfoOfGuid(IID_IControl, described.out());
    if (FAILED(hr)) return failed("GetTypeInfoOfGuid", hr);
    // A dual interface is described twice: IDispatch's calls go to the slots
    // through the interface's own description.
    HREFTYPE slots = 0;
    if (SUCCEEDED(described->GetRefTypeOfImplType(-1, &slots)))
        hr = described->GetRefTypeInfo(slots, impl_->typeInfo.out());
    else {
        // Both holders now keep the same pointer, so it needs a second reference.
        described->AddRef();
        impl_->typeInfo.Reset(described.get());
    }
    // In the second branch above, hr still holds the earlier success of GetTypeInfoOfGuid.
    if (FAILED(hr)) return failed("GetRefTypeInfo", hr);

    // Factory and type information have to be ready before the class is registered, as a client's
    // request may come from then on.
    impl_->factory = std::make_unique<ControlFactory>(*impl_);
    hr = CoRegisterClassObject(CLSID_Control, impl_->factory.get(), CLSCTX_LOCAL_SERVER,
                               REGCLS_SINGLEUSE, &impl_->cookie);
    if (FAILED(hr)) return failed("CoRegisterClassObject", hr);
    impl_->classRegistered = true;
    return true;
}

int ComAutomationServer::clientCount() const {
    return impl_->locks;
}

void ComAutomationServer::RegisterServer(const std::wstring& programPath) {
    const ComForThisThread com;
    const std::wstring command = ServerCommand(programPath);
    // The user's own classes need no administrator; a system that does not
    // show them in its classes root gets the entries there.
    HKEY user = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kUserClasses, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &user, nullptr) == ERROR_SUCCESS) {
        WriteEntries(user, L"", command);
        RegCloseKey(user);
    }
    // The classes root is a merged view, so reading the command back shows whether the entries
    // just written for the user are visible there.
    const std::wstring seen =
        ReadText(HKEY_CLASSES_ROOT, std::wstring(kClassKey) + L"\\LocalServer32", nullptr);
    if (seen != command) WriteEntries(HKEY_CLASSES_ROOT, L"", command);

    Held<ITypeLib> library;
    // Without a readable type library the class entries written above stay as they are.
    if (FAILED(LoadTypeLibEx(programPath.c_str(), REGKIND_NONE, library.out()))) return;
    std::wstring path = programPath;
    // The registration for the user alone is tried first, and the general one only if that fails.
    if (FAILED(RegisterTypeLibForUser(library.get(), path.data(), nullptr)))
        RegisterTypeLib(library.get(), path.data(), nullptr);
}

void ComAutomationServer::UnregisterServer() {
    const ComForThisThread com;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_CLASSES_ROOT}) {
        // HKEY_CURRENT_USER needs the path down to its classes, whereas RegisterServer wrote
        // through a key already opened there.
        const std::wstring prefix = root == HKEY_CURRENT_USER ? L"Software\\Classes\\" : L"";
        RegDeleteTreeW(root, (prefix + kClassKey).c_str());
        RegDeleteTreeW(root, (prefix + kProgId).c_str());
    }
    // Both forms are removed because RegisterServer may have used either; one that does not exist
    // merely fails, and the result is ignored.
    UnRegisterTypeLibForUser(LIBID_Temparix, 1, 0, LOCALE_NEUTRAL, SYS_WIN64);
    UnRegisterTypeLib(LIBID_Temparix, 1, 0, LOCALE_NEUTRAL, SYS_WIN64);
}

}  // namespace temparix
