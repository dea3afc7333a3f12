#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "inputs/adapter.h"
#include "inputs/adapterloader.h"
#include "platform/files.h"

namespace temparix {
namespace {

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(PathOf(path), error);
}

void Remove(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(PathOf(path), error);
}

}  // namespace

AdapterLibrary::AdapterLibrary(std::string programDir, std::string marker, int stopLimitMs)
    : programDir_(std::move(programDir)), marker_(std::move(marker)), stopLimitMs_(stopLimitMs) {}

AdapterLoad AdapterLibrary::Load(const std::string& name, const std::string& profile,
                                 TemparixAdapterCallback callback, bool chosen) {
    Unload();
    if (name.empty()) return {};

    // A start that crashed the program is not tried again until the user
    // chooses the adapter again: the marker stays until then.
    if (!marker_.empty() && IsFile(marker_)) {
        const bool same = ReadWholeFile(marker_).value_or(std::string()) == name;
        if (same && !chosen) return {AdapterLoad::CrashedBefore, name, 0};
        Remove(marker_);
    }
    if (!marker_.empty()) {
        MakeFolders(FolderOf(marker_));
        if (std::FILE* f = OpenFile(marker_, "wb")) {
            std::fwrite(name.data(), 1, name.size(), f);
            std::fclose(f);
        }
    }
    auto settle = [this](AdapterLoad load) {
        if (!marker_.empty()) Remove(marker_);
        return load;
    };

    std::string error;
    handle_ = OpenAdapterLibrary(AdapterPath(name, programDir_), error);
    if (!handle_) return settle({AdapterLoad::LoadFailed, error, 0});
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
    if (handle_ && !hung_) CloseAdapterLibrary(handle_);
    handle_ = nullptr;
}

}  // namespace temparix
