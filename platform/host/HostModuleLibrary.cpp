/*
 * Holds at most one loaded module at a time: Load drops the previous one first, so a failed load
 * leaves the object empty.
 */
#include "HostModuleLibrary.h"

DWORD HostModuleLibrary::Load(const std::wstring& path) noexcept {
    Free();
    module_ = ::LoadLibraryW(path.c_str());
    return module_ != nullptr ? ERROR_SUCCESS : ::GetLastError();
}

void HostModuleLibrary::Free() noexcept {
    if (module_ != nullptr) {
        ::FreeLibrary(module_);
        module_ = nullptr;
    }
}

FARPROC HostModuleLibrary::Find(const char* name) const noexcept {
    return module_ != nullptr ? ::GetProcAddress(module_, name) : nullptr;
}
