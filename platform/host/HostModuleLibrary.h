#pragma once

#include <windows.h>

#include <string>

// A provider module loaded by path, as the host loads it, and freed on destruction.
class HostModuleLibrary {
public:
    HostModuleLibrary() noexcept = default;
    ~HostModuleLibrary() { Free(); }
    HostModuleLibrary(const HostModuleLibrary&) = delete;
    HostModuleLibrary& operator=(const HostModuleLibrary&) = delete;

    // LoadLibraryW of the path; the system's error code (GetLastError) when it fails.
    DWORD Load(const std::wstring& path) noexcept;
    void Free() noexcept;
    // The export's address, or null.
    FARPROC Find(const char* name) const noexcept;
    HMODULE Get() const noexcept { return module_; }

private:
    HMODULE module_ = nullptr;
};
