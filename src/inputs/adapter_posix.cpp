/*
 * Turns an adapter's stored name into a path, opens the library there through the dynamic loader,
 * and looks up symbols that must be the library's own.
 */
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include "inputs/adapter.h"
#include "inputs/adapterloader.h"

namespace temparix {

std::string AdapterPath(const std::string& name, const std::string& programDir) {
    if (name.empty() || name[0] == '/') return name;
    const std::string beside = programDir + "/" + name;
    struct stat st {};
    if (name.find('/') != std::string::npos || ::stat(beside.c_str(), &st) == 0) return beside;
    return name;
}

void* OwnSymbol(void* handle, const char* name) {
    void* symbol = dlsym(handle, name);
    link_map* own = nullptr;
    link_map* holder = nullptr;
    Dl_info info{};
    // dlsym also searches the libraries this one depends on, so the link map holding the symbol is
    // compared with the handle's own.
    if (!symbol || dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 ||
        !dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) ||
        holder != own)
        return nullptr;
    return symbol;
}

void* OpenAdapterLibrary(const std::string& path, std::string& error) {
    // Clears any older error, so the text read below belongs to this dlopen.
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        error = text ? text : "";
    }
    return handle;
}

void CloseAdapterLibrary(void* handle) {
    dlclose(handle);
}

}  // namespace temparix
