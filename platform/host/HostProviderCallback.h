#pragma once

#include "HostObject.h"
#include "host/ProviderFramework.h"

#include <vector>

class HostProject;

// The host's callback of a provider: a request to delete an item removes it from the project.
class HostProviderCallback : public IzrProviderCallback, public HostObjectBase {
public:
    static HostComPtr<HostProviderCallback> Create(HostProject* project) {
        return HostObject<HostProviderCallback>::Create(project);
    }

    // The ids of every delete request, in order, whether or not an item went.
    const std::vector<GUID>& DeleteRequests() const noexcept { return deleteRequests_; }
    void DetachProject() noexcept { project_ = nullptr; }

    // kHostNotFound for a record that names no item of the project; E_ACCESSDENIED for the
    // project's top item.
    HRESULT STDMETHODCALLTYPE RequestDelete(const QXIM* item) noexcept override;

protected:
    explicit HostProviderCallback(HostProject* project) noexcept : project_(project) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostProject* project_;
    std::vector<GUID> deleteRequests_;
};
