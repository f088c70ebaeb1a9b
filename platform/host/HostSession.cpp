/*
 * Takes a module from load to an open project and back. LoadModule gets two interfaces from one
 * provider, and OpenProject passes a new project through them step by step. A step that fails
 * undoes the earlier ones and leaves a line of text in error. LoadModule has to succeed before
 * OpenProject, and SaveProject needs the project that OpenProject left open.
 */
#include "HostSession.h"

#include "HostServicesObject.h"

#include "HostGuard.h"
#include "HostResultText.h"
#include "ProjectFile.h"

namespace {

using GetProviderFunction = HRESULT(__stdcall*)(BOOL createNew, IUnknown** provider);

// Builds "subject: step: result text". The string work can throw, so the callers use it inside
// their try blocks.
std::wstring Failure(const std::wstring& subject, const std::wstring& step, HRESULT result) {
    return subject + L": " + step + L": " + HostResultText(result);
}

} // namespace

HRESULT HostSession::LoadModule(const std::wstring& modulePath, std::wstring& error) noexcept try {
    // The old provider pointers have to go before their module is replaced.
    Close();
    const DWORD loaded = module_.Load(modulePath);
    if (loaded != ERROR_SUCCESS) {
        error = Failure(modulePath, L"cannot load the module", HRESULT_FROM_WIN32(loaded));
        return HRESULT_FROM_WIN32(loaded);
    }
    const auto getProvider =
        reinterpret_cast<GetProviderFunction>(reinterpret_cast<void*>(module_.Find("_zrGetProvider@8")));
    // ERROR_PROC_NOT_FOUND is 127, so the caller gets 0x8007007F.
    if (getProvider == nullptr) {
        module_.Free();
        error = Failure(modulePath, L"the module has no \"_zrGetProvider@8\"", HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND));
        return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    }
    HostComPtr<IUnknown> provider;
    HRESULT result = getProvider(FALSE, provider.Receive());
    if (SUCCEEDED(result)) {
        result = provider_.QueryFrom(provider.Get());
    }
    if (SUCCEEDED(result)) {
        result = projectProvider_.QueryFrom(provider.Get());
    }
    if (FAILED(result)) {
        // This local reference must go before Close frees the module; released on return instead,
        // it would call into unloaded code.
        provider.Reset();
        Close();
        error = Failure(modulePath, L"no provider", result);
        return result;
    }
    modulePath_ = modulePath;
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT HostSession::OpenProject(const std::wstring& projectPath, std::wstring& error) noexcept try {
    // A set provider_ means projectProvider_ is set too, since LoadModule closes everything when
    // either query fails.
    if (!provider_) {
        error = projectPath + L": no provider module is loaded";
        return E_UNEXPECTED;
    }
    CloseProject();
    project_ = HostProject::Create();
    // Program files beside the project come first, as a user's edited copies would.
    const size_t separator = projectPath.find_last_of(L"\\/");
    // "C:\work\a.prj" gives "C:\work"; a bare "a.prj" has no separator and gives ".".
    project_->Services()->SetScriptFolder(separator == std::wstring::npos ? std::wstring(L".")
                                                                           : projectPath.substr(0, separator));
    // The pages' calls reach the exports of the module this session loaded.
    project_->Services()->SetPageModule(module_.Get());
    HRESULT result = project_->ConnectProvider(provider_.Get());
    if (FAILED(result)) {
        error = Failure(modulePath_, L"the provider refused the connection", result);
        CloseProject();
        return result;
    }
    result = projectProvider_->AttachProject(static_cast<IovProject*>(project_.Get()));
    if (FAILED(result)) {
        error = Failure(modulePath_, L"the provider refused the project", result);
        CloseProject();
        return result;
    }
    result = LoadProjectFile(*project_, projectPath, error);
    // LoadProjectFile was handed error, so no text is made here.
    if (FAILED(result)) {
        CloseProject();
        return result;
    }
    result = projectProvider_->LoadProject(static_cast<IovProject*>(project_.Get()));
    if (FAILED(result)) {
        error = Failure(projectPath, L"the provider could not load the project", result);
        CloseProject();
        return result;
    }
    return S_OK;
} catch (...) {
    // A project half made is closed again.
    CloseProject();
    return HostResultFromCaughtException(projectPath, error);
}

HRESULT HostSession::SaveProject(const std::wstring& projectPath, std::wstring& error) const noexcept {
    if (!project_) {
        error = projectPath + L": no project is open";
        return E_UNEXPECTED;
    }
    return SaveProjectFile(*project_, projectPath, error);
}

void HostSession::CloseProject() noexcept {
    if (!project_) {
        return;
    }
    // A project whose connection or attachment was refused passes through here too.
    if (projectProvider_) {
        projectProvider_->DetachProject(static_cast<IovProject*>(project_.Get()));
    }
    // Reset gives up only the session's reference, so the project is closed explicitly first,
    // whoever else still holds it.
    project_->Close();
    project_.Reset();
}

// Both provider pointers are released before Free because their Release code lies in the module.
void HostSession::Close() noexcept {
    CloseProject();
    projectProvider_.Reset();
    provider_.Reset();
    module_.Free();
    modulePath_.clear();
}
