#pragma once

#include "HostComPtr.h"
#include "HostObject.h"
#include "host/HostServices.h"

#include <utility>
#include <vector>

class HostProject;

// The host's related-items service of a project, and the list it makes: the items that the
// host relates to an item, as the relations a test or the host recorded (Relate), each handed
// out as its item object's IzrBindable.
class HostRelatedItemsService : public RelatedItemsService, public RelatedItemsList, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostRelatedItemsService> Create(HostProject* project);

    // The item of the related id is related to the item of the id. Throws std::bad_alloc.
    void Relate(const GUID& item, const GUID& related) { relations_.emplace_back(item, related); }
    // The project is closed: nothing is related any more.
    void DetachProject() noexcept { project_ = nullptr; }

    // The service hands out itself as the list.
    HRESULT STDMETHODCALLTYPE Method3(RelatedItemsList** list) noexcept override;
    HRESULT STDMETHODCALLTYPE Method3() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Method4() noexcept override { return S_OK; }
    // The item objects of the items related to the record's item, in the order recorded; an item
    // that is gone or has no bindable item object is left out. E_POINTER; E_OUTOFMEMORY with 0
    // and null.
    HRESULT STDMETHODCALLTYPE Method5(const QXIM* record, ULONG* count, IzrBindable*** items) noexcept override;

protected:
    explicit HostRelatedItemsService(HostProject* project) noexcept : project_(project) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostProject* project_;
    std::vector<std::pair<GUID, GUID>> relations_;
};
