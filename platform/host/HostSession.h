#pragma once

#include "HostComPtr.h"
#include "HostModuleLibrary.h"
#include "HostProject.h"

#include <host/ProjectProvider.h>
#include <host/ProviderFramework.h>

#include <string>

// One session of the stand-in host with a provider module, run as the real host runs it: the
// module loaded from its path, its provider taken from "_zrGetProvider@8", connected to a new
// project, attached to it, the project file read, and the provider asked to load the project.
// Program files are looked for beside the project file first (HostServicesObject).
// Close undoes it in the host's order: detach, close the project (which shuts the provider
// down and releases every item object), release the provider, free the module.
class HostSession {
public:
    HostSession() = default;
    ~HostSession() { Close(); }
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Loads the module and takes its current provider. On failure error holds one line that
    // names the module and what failed, and nothing is kept.
    HRESULT LoadModule(const std::wstring& modulePath, std::wstring& error) noexcept;
    // A new project with the provider connected and attached, the file read into it and the
    // provider's load run. On failure error holds one line naming the file or the step, and
    // the project is closed again.
    HRESULT OpenProject(const std::wstring& projectPath, std::wstring& error) noexcept;
    // Writes the project file. On failure error names the file.
    HRESULT SaveProject(const std::wstring& projectPath, std::wstring& error) const noexcept;
    // Closes the project, if one is open, and keeps the module and its provider.
    void CloseProject() noexcept;
    void Close() noexcept;

    HostProject* Project() const noexcept { return project_.Get(); }
    IzrProvider* Provider() const noexcept { return provider_.Get(); }
    const HostModuleLibrary& Module() const noexcept { return module_; }

private:
    HostModuleLibrary module_;
    std::wstring modulePath_;
    HostComPtr<IzrProvider> provider_;
    HostComPtr<IovProjectProvider> projectProvider_;
    HostComPtr<HostProject> project_;
};
