#pragma once

#include "HostComPtr.h"
#include "HostObject.h"
#include "host/Deployment.h"

#include <string>
#include <vector>

class HostProject;

// The host's conflict of a compare: what kind of difference it is, its description for the
// user, and the resolution that the user (a test, ovhost) chose for it.
class HostDiffConflict : public IpcConflict, public IpcConflictResolution, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    enum class Kind { NotDeployed, NotInProject, Differs };

    // Throws std::bad_alloc.
    static HostComPtr<HostDiffConflict> Create(Kind kind, const QXIM* item, std::wstring description);

    Kind ConflictKind() const noexcept { return kind_; }
    const GUID& ItemId() const noexcept { return itemId_; }
    const std::wstring& Description() const noexcept { return description_; }
    // The resolution's GUID text that GetChosenResolution hands out; empty: none chosen.
    void Choose(std::wstring resolution) noexcept { chosen_ = std::move(resolution); }

    HRESULT STDMETHODCALLTYPE GetItem(QXIM* item) noexcept override;
    HRESULT STDMETHODCALLTYPE GetKind(ULONG* kind) noexcept override;
    HRESULT STDMETHODCALLTYPE ConflictMethod5() noexcept override { return 1; }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) noexcept override;
    HRESULT STDMETHODCALLTYPE GetIcon(HICON*) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetResolution(GUID* resolution) noexcept override;
    HRESULT STDMETHODCALLTYPE ConflictMethod9() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ConflictMethod10() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ConflictMethod11() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ConflictMethod12() noexcept override { return S_OK; }

    HRESULT STDMETHODCALLTYPE ResolutionMethod3() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod4() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod5() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod6() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod7() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod8() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod9() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod10() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod11() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod12() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod13() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResolutionMethod14() noexcept override { return S_OK; }
    // The chosen resolution's text; kHostNotFound, with null, when none was chosen.
    HRESULT STDMETHODCALLTYPE GetChosenResolution(ULONG* value, DWORD_PTR, BSTR* text, DWORD_PTR,
                                                  DWORD_PTR) noexcept override;

protected:
    HostDiffConflict(Kind kind, const QXIM* item, std::wstring description);
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    Kind kind_;
    GUID itemId_{};
    GUID itemType_{};
    std::wstring description_;
    std::wstring chosen_;
};

// The host's deployment diff service: it makes the compare's conflicts, and for an item whose
// deployed form differs asks the provider to describe the difference against the deployed
// entry of the item's path.
class HostDiffService : public DeploymentDiffService, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostDiffService> Create(HostProject& project);

    // The conflicts the service made, in order.
    const std::vector<HostComPtr<HostDiffConflict>>& Made() const noexcept { return made_; }

    HRESULT STDMETHODCALLTYPE DiffServiceMethod3() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiffServiceMethod4() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiffServiceMethod5() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE NotDeployedConflict(IovAssemblyDeployment* provider, const QXIM* item,
                                                  IpcConflict** conflict) noexcept override;
    HRESULT STDMETHODCALLTYPE NotInProjectConflict(IovAssemblyDeployment* provider, const QXIM* item,
                                                   IpcConflict** conflict) noexcept override;
    // The provider's description of the difference, or E_INVALIDARG for an item of no project
    // path; the provider's failure.
    HRESULT STDMETHODCALLTYPE DiffersConflict(IovAssemblyDeployment* provider, DeployedSet* deployed,
                                              const QXIM* item, IpcConflict** conflict) noexcept override;

protected:
    explicit HostDiffService(HostProject& project) noexcept : project_(project) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    // Keeps the conflict and hands it out. Throws std::bad_alloc.
    HRESULT Keep(HostComPtr<HostDiffConflict> made, IpcConflict** conflict);

    HostProject& project_;
    std::vector<HostComPtr<HostDiffConflict>> made_;
};

// The host's enumerator of a compare's conflicts, handed back to the copier with the chosen
// resolutions.
class HostConflictList : public IpcEnumConflict, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostConflictList> Create(std::vector<HostComPtr<IpcConflict>> conflicts);

    HRESULT STDMETHODCALLTYPE Reset() noexcept override;
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IpcConflict** conflict, ULONG* fetched) noexcept override;

protected:
    explicit HostConflictList(std::vector<HostComPtr<IpcConflict>> conflicts) noexcept
        : conflicts_(std::move(conflicts)) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::vector<HostComPtr<IpcConflict>> conflicts_;
    size_t next_ = 0;
};
