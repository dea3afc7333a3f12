/*
 * Loads an adapter's shared library, runs its Start function and later asks it to stop. Load
 * unloads the previous adapter, writes the new name to the marker file, opens the library and
 * calls Start. The ways out after that remove the marker, so one found at a later load points to a
 * start that never returned.
 */
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "inputs/adapter.h"

namespace temparix {
namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void MakeFolders(const std::string& file) {
    // The search begins at 1 to skip the root's slash: "/a/b/m" makes "/a", then "/a/b". A folder
    // that exists makes mkdir fail, which does no harm.
    for (size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1))
        ::mkdir(file.substr(0, at).c_str(), 0700);
}

}  // namespace

std::string AdapterPath(const std::string& name, const std::string& programDir) {
    if (name.empty() || name[0] == '/') return name;
    const std::string beside = programDir + "/" + name;
    // A name with a slash is taken from the program's folder even if nothing is there; only a bare
    // name can fall through to the system's search.
    if (name.find('/') != std::string::npos || IsFile(beside)) return beside;
    return name;
}

// dlsym also looks through the library's dependencies, so the link map holding the symbol is
// compared with the handle's own.
void* OwnSymbol(void* handle, const char* name) {
    void* symbol = dlsym(handle, name);
    link_map* own = nullptr;
    link_map* holder = nullptr;
    Dl_info info{};
    if (!symbol || dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 ||
        !dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) ||
        holder != own)
        return nullptr;
    return symbol;
}

AdapterLibrary::AdapterLibrary(std::string programDir, std::string marker)
    : programDir_(std::move(programDir)), marker_(std::move(marker)) {}

AdapterLoad AdapterLibrary::Load(const std::string& name, const std::string& profile,
                                 TemparixAdapterCallback callback) {
    Unload();
    if (name.empty()) return {};

    // A start that crashed the program last time is not tried again at once.
    if (!marker_.empty() && IsFile(marker_)) {
        // A marker that can't be read gives an empty text, which never equals the name here.
        const bool same = ReadAll(marker_) == name;
        std::remove(marker_.c_str());
        if (same) return {AdapterLoad::CrashedBefore, name, 0};
    }
    if (!marker_.empty()) {
        MakeFolders(marker_);
        std::ofstream(marker_, std::ios::binary | std::ios::trunc) << name;
    }
    auto settle = [this](AdapterLoad load) {
        if (!marker_.empty()) std::remove(marker_.c_str());
        return load;
    };

    // Clears an older error, so that the text read below belongs to this dlopen.
    dlerror();
    handle_ = dlopen(AdapterPath(name, programDir_).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* text = dlerror();
        return settle({AdapterLoad::LoadFailed, text ? text : "", 0});
    }
    void* symbol = OwnSymbol(handle_, "Start");
    if (!symbol) return settle({AdapterLoad::NoStart, {}, 0});

    // Set before the call, so an adapter whose Start returns a negative result still gets its stop
    // request.
    start_ = reinterpret_cast<TemparixAdapterStart>(symbol);
    profile_ = profile;  // the adapter may keep the pointer until its stop request
    const int32_t result = start_(profile_.c_str(), 0, callback);
    return settle({result < 0 ? AdapterLoad::StartFailed : AdapterLoad::Started, {}, result});
}

void AdapterLibrary::StopRequest() {
    if (!start_) return;
    TemparixAdapterStart start = start_;
    // Cleared first, so a second request finds nothing to stop.
    start_ = nullptr;
    start(nullptr, 0, nullptr);
}

void AdapterLibrary::Unload() {
    // The stop request runs code inside the library and must come before dlclose.
    StopRequest();
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace temparix
