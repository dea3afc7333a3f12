#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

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
    for (size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1))
        ::mkdir(file.substr(0, at).c_str(), 0700);
}

}  // namespace

std::string AdapterPath(const std::string& name, const std::string& programDir) {
    if (name.empty() || name[0] == '/') return name;
    const std::string beside = programDir + "/" + name;
    if (name.find('/') != std::string::npos || IsFile(beside)) return beside;
    return name;
}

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

AdapterLibrary::AdapterLibrary(std::string programDir, std::string marker, int stopLimitMs)
    : programDir_(std::move(programDir)), marker_(std::move(marker)), stopLimitMs_(stopLimitMs) {}

AdapterLoad AdapterLibrary::Load(const std::string& name, const std::string& profile,
                                 TemparixAdapterCallback callback, bool chosen) {
    Unload();
    if (name.empty()) return {};

    // A start that crashed the program is not tried again until the user
    // chooses the adapter again: the marker stays until then.
    if (!marker_.empty() && IsFile(marker_)) {
        const bool same = ReadAll(marker_) == name;
        if (same && !chosen) return {AdapterLoad::CrashedBefore, name, 0};
        std::remove(marker_.c_str());
    }
    if (!marker_.empty()) {
        MakeFolders(marker_);
        std::ofstream(marker_, std::ios::binary | std::ios::trunc) << name;
    }
    auto settle = [this](AdapterLoad load) {
        if (!marker_.empty()) std::remove(marker_.c_str());
        return load;
    };

    dlerror();
    handle_ = dlopen(AdapterPath(name, programDir_).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* text = dlerror();
        return settle({AdapterLoad::LoadFailed, text ? text : "", 0});
    }
    void* symbol = OwnSymbol(handle_, "Start");
    if (!symbol) return settle({AdapterLoad::NoStart, {}, 0});

    start_ = reinterpret_cast<TemparixAdapterStart>(symbol);
    profile_ = profile;  // the adapter may keep the pointer until its stop request
    const int32_t result = start_(profile_.c_str(), 0, callback);
    return settle({result < 0 ? AdapterLoad::StartFailed : AdapterLoad::Started, {}, result});
}

bool AdapterLibrary::StopRequest() {
    if (!start_) return true;
    TemparixAdapterStart start = start_;
    start_ = nullptr;
    // On a thread of its own, so one that never returns cannot keep the
    // program from ending.
    auto returned = std::make_shared<std::promise<void>>();
    std::future<void> done = returned->get_future();
    std::thread([start, returned] {
        start(nullptr, 0, nullptr);
        returned->set_value();
    }).detach();
    if (done.wait_for(std::chrono::milliseconds(stopLimitMs_)) == std::future_status::ready)
        return true;
    hung_ = true;
    return false;
}

void AdapterLibrary::Unload() {
    StopRequest();
    // A stop request still running keeps its code: the library stays mapped.
    if (handle_ && !hung_) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace temparix
