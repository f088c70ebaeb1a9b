#pragma once

#include "HostComPtr.h"
#include "HostObject.h"
#include "HostProjectItem.h"
#include "host/Deployment.h"

#include <string>
#include <vector>

// The host object handed to the upload and compare experts for one target: the deployed
// entries (an assembly read from a package folder), each under an item id of its own for the
// run, the set that finds them by item path, and the resolutions the compare passes back.
//
// Its record list (method 5) depends on the operation: the upload lists the deployed records
// (type from the end of their item path); the compare lists the project's items below the
// target, and finds the deployed ones through the path list (method 7).
class HostDeployedContext : public DeployedAssemblyContext, public DeployedSet, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    enum class Listing { DeployedRecords, ProjectRecords };
    struct Resolution {
        GUID itemId{};
        // 13, 14 or 15: the context method the compare called.
        int method = 0;
    };

    // Throws std::bad_alloc.
    static HostComPtr<HostDeployedContext> Create(HostProjectItem& target, DeploymentAssembly& deployed,
                                                  Listing listing);

    const std::vector<Resolution>& Resolutions() const noexcept { return resolutions_; }

    HRESULT STDMETHODCALLTYPE DeployedContextMethod3() noexcept override { return S_OK; }
    // The entry of a deployed record's id, with a reference; kHostNotFound with null for another.
    HRESULT STDMETHODCALLTYPE GetEntry(QXIMBytes record, DeploymentPackageEntry** entry) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDeployedItems(ULONG* count, QXIM** items) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTargetRecord(QXIM* target) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDeployedItemPaths(ULONG* count, BSTR** paths) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDeployedSet(DeployedSet** set) noexcept override;
    HRESULT STDMETHODCALLTYPE DeployedContextMethod9() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeployedContextMethod10() noexcept override { return S_OK; }
    // A deployed record's item path, or a project item's; kHostNotFound for another id.
    HRESULT STDMETHODCALLTYPE GetItemPath(const QXIM* record, BSTR* path) noexcept override;
    // The project item at the path when there is one, else the deployed record of the path;
    // kHostNotFound for neither.
    HRESULT STDMETHODCALLTYPE GetRecordOfPath(LPCWSTR path, QXIM* record) noexcept override;
    HRESULT STDMETHODCALLTYPE ApplyResolution13(const QXIM* record) noexcept override;
    HRESULT STDMETHODCALLTYPE ApplyResolution14(const QXIM* record) noexcept override;
    HRESULT STDMETHODCALLTYPE ApplyResolution15(const QXIM* record) noexcept override;

    HRESULT STDMETHODCALLTYPE SetMethod3() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod4() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod5() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod6() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod7() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod8() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod9() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod10() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod11() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod12() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod13() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod14() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod15() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod16() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMethod17() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FindEntry(LPCWSTR itemPath, DeploymentPackageEntry** entry) noexcept override;

protected:
    HostDeployedContext(HostProjectItem& target, DeploymentAssembly& deployed, Listing listing);
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    struct Deployed {
        HostComPtr<DeploymentPackageEntry> entry;
        std::wstring path;
        GUID id{};
        GUID type{};
    };
    const Deployed* DeployedOfId(const GUID& id) const noexcept;
    HRESULT Resolve(const QXIM* record, int method) noexcept;

    HostComPtr<HostProjectItem> target_;
    Listing listing_;
    std::vector<Deployed> deployed_;
    std::vector<Resolution> resolutions_;
};
