#pragma once

#include "HostIdentityService.h"
#include "HostIOVariableService.h"
#include "HostItemObservers.h"
#include "HostObject.h"
#include "HostProjectItem.h"
#include "host/HostServices.h"
#include "host/Project.h"
#include "host/ProviderFramework.h"

#include <vector>

class HostServicesObject;
class HostFpgaTargetService;
class HostModrixModuleService;
class HostProcessDataItemService;
class HostModuleListService;
class HostProviderCallback;
class HostProviderHost;
class HostRelatedItemsService;

// The stand-in host's project, which is also the project site that a provider is given: it
// answers IovProject, IzrProviderSite and the service query through which the module reaches
// the host services.
//
// New items get their item object from the project: an item of a target type gets the host's
// own target object (HostTargetItem), a Modrix module item the host's own module object, each
// with the provider's bindable object for the item aggregated (IzrProvider::
// RequestBindableObject); an I/O-variable item is the host's own and gets none;
// any other item is offered to the connected provider
// (IzrProvider::RequestItemUI, aggregated into the item), and keeps none when the provider
// makes none. Once the item holds it, an item object that answers IzrBindable2 is bound to
// the host (BindToHost); one that refuses is unbound and dropped again, and the item keeps
// the refusal (HostProjectItem::BindFailure).
//
// Removing an item unbinds its item object at once and releases it at the host's next idle
// step (ReleaseDetachedObjects). Close (also run by the destructor) detaches every item,
// releases the item objects and shuts the provider down.
class HostProject : public IovProject, public IzrProviderSite, public IovServiceProvider, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // A project whose top item has the type kHostProjectRootType. Throws std::bad_alloc.
    static HostComPtr<HostProject> Create();

    HostProjectItem* Root() const noexcept { return root_.Get(); }
    HostServicesObject* Services() const noexcept { return services_.Get(); }
    // The item-identity service of the site, which items register their identities with.
    HostIdentityService* IdentityService() const noexcept { return identityService_.Get(); }
    // The I/O-variable service of the site, which makes the host's I/O-variable items.
    HostIOVariableService* IOVariableService() const noexcept { return ioVariableService_.Get(); }
    // The module list service of the site, which names the Modrix modules the host supports.
    HostModuleListService* ModuleListService() const noexcept { return moduleListService_.Get(); }
    // The host object the provider is given; it records what the module tells it.
    HostProviderHost* ProviderHost() const noexcept { return providerHost_.Get(); }
    // The item with the id anywhere in the tree, or null.
    HostProjectItem* FindItemById(const GUID& id) const noexcept;

    // The item of this project that the object is (queried as IovProjectItem), or null.
    HostProjectItem* ItemOfObject(IUnknown* object) const noexcept;

    // The item types whose items get the host's own target object: the real-time target types
    // at first. Throws std::bad_alloc.
    void AddTargetType(const GUID& type);
    bool IsTargetType(const GUID& type) const noexcept;

    // Attaches the provider as the host does: Initialize with this project as site and the
    // host object, then SetHostCallback. Answers the first failure; the provider is kept only
    // when both succeed.
    HRESULT ConnectProvider(IzrProvider* provider) noexcept;
    // Gives a new item its item object (see above). Throws std::bad_alloc.
    void GiveItemObject(HostProjectItem& item);
    // A target's or Modrix module's own item object, with the provider's shadow aggregated.
    void GiveShadowedItemObject(HostProjectItem& item);
    // The item ids of the records handed over through IzrProviderSite::AddCreatedItem, in order.
    const std::vector<GUID>& CreatedItemIds() const noexcept { return createdItemIds_; }
    // Keeps the item object of a removed item until ReleaseDetachedObjects: a caller of the item
    // object (a Delete key that removes its own item, for instance) may still be inside it or
    // hold its interfaces, which count on the item, not on the object.
    void KeepUntilIdle(HostComPtr<IUnknown> itemObject) noexcept;
    // The host's idle step: releases the item objects of removed items.
    void ReleaseDetachedObjects() noexcept;
    // Detaches every item, drops the observer registrations left, releases the item objects and
    // the provider (after Shutdown). A second call does nothing.
    void Close() noexcept;
    // True from the start of Close on: items tell their item objects that they are being closed
    // (IovProjectItemState), not removed.
    bool IsClosing() const noexcept { return closing_; }
    // The related-items service of the site, through which tests relate items for deployment;
    // the site offers it from the first call on (a host without it is a host too). Throws
    // std::bad_alloc.
    HostRelatedItemsService& RelatedItems();
    // The diff service that the site offers while a compare runs (null: none).
    void SetDeploymentDiffService(IUnknown* service) noexcept { diffService_ = service; }

    // The observers advised on the project's items.
    HostItemObservers& Observers() noexcept { return observers_; }

    // --- IovProject -------------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    HRESULT STDMETHODCALLTYPE Method4() noexcept override;
    HRESULT STDMETHODCALLTYPE Method5() noexcept override;
    HRESULT STDMETHODCALLTYPE Method6() noexcept override;
    HRESULT STDMETHODCALLTYPE Method7() noexcept override;
    HRESULT STDMETHODCALLTYPE Method8() noexcept override;
    HRESULT STDMETHODCALLTYPE Method9() noexcept override;
    HRESULT STDMETHODCALLTYPE Method10() noexcept override;
    HRESULT STDMETHODCALLTYPE Method11() noexcept override;
    HRESULT STDMETHODCALLTYPE Method12() noexcept override;
    HRESULT STDMETHODCALLTYPE Method13() noexcept override;
    HRESULT STDMETHODCALLTYPE Method14() noexcept override;
    // kHostNotFound, with *item null, for an unknown id.
    HRESULT STDMETHODCALLTYPE FindItem(GUID itemId, IovProjectItem** item) noexcept override;
    // The top item's children; kHostItemDetached once the project is closed.
    HRESULT STDMETHODCALLTYPE EnumTopLevelItems(IovEnumProjectItem** items) noexcept override;
    HRESULT STDMETHODCALLTYPE Method17() noexcept override;
    HRESULT STDMETHODCALLTYPE Method18() noexcept override;
    // The items of the type anywhere in the project, as HostProjectItem::EnumItemsOfType answers
    // for the top item; kHostItemDetached once the project is closed.
    HRESULT STDMETHODCALLTYPE EnumItemsOfType(GUID type, IovEnumProjectItem** items) noexcept override;
    HRESULT STDMETHODCALLTYPE Method20() noexcept override;
    HRESULT STDMETHODCALLTYPE Method21() noexcept override;
    HRESULT STDMETHODCALLTYPE Method22() noexcept override;
    HRESULT STDMETHODCALLTYPE Method23() noexcept override;
    HRESULT STDMETHODCALLTYPE Method24() noexcept override;
    HRESULT STDMETHODCALLTYPE Method25() noexcept override;
    HRESULT STDMETHODCALLTYPE Method26() noexcept override;
    HRESULT STDMETHODCALLTYPE Method27() noexcept override;
    HRESULT STDMETHODCALLTYPE Method28() noexcept override;
    HRESULT STDMETHODCALLTYPE Method29() noexcept override;
    HRESULT STDMETHODCALLTYPE Method30() noexcept override;
    HRESULT STDMETHODCALLTYPE Method31() noexcept override;
    HRESULT STDMETHODCALLTYPE Method32() noexcept override;
    HRESULT STDMETHODCALLTYPE Method33() noexcept override;
    HRESULT STDMETHODCALLTYPE Method34() noexcept override;
    HRESULT STDMETHODCALLTYPE Method35() noexcept override;
    HRESULT STDMETHODCALLTYPE Method36() noexcept override;
    HRESULT STDMETHODCALLTYPE Method37() noexcept override;
    HRESULT STDMETHODCALLTYPE Method38() noexcept override;
    HRESULT STDMETHODCALLTYPE Method39() noexcept override;
    HRESULT STDMETHODCALLTYPE Method40() noexcept override;
    HRESULT STDMETHODCALLTYPE Method41() noexcept override;
    HRESULT STDMETHODCALLTYPE Method42() noexcept override;
    HRESULT STDMETHODCALLTYPE Method43() noexcept override;
    HRESULT STDMETHODCALLTYPE Method44() noexcept override;
    HRESULT STDMETHODCALLTYPE Method45() noexcept override;
    HRESULT STDMETHODCALLTYPE Method46() noexcept override;
    HRESULT STDMETHODCALLTYPE Method47() noexcept override;
    HRESULT STDMETHODCALLTYPE Method48() noexcept override;
    HRESULT STDMETHODCALLTYPE Method49() noexcept override;
    HRESULT STDMETHODCALLTYPE Method50() noexcept override;
    HRESULT STDMETHODCALLTYPE Method51() noexcept override;
    // The item object of the item that the record's id names: the item itself (the aggregate),
    // so that queries reach the item object through it. kHostNotFound for an unknown id,
    // E_NOINTERFACE for an item without an item object.
    HRESULT STDMETHODCALLTYPE FindItemObject(const QXIM* record, IUnknown** object) noexcept override;

    // --- IzrProviderSite --------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE AddCreatedItem(QXIM* record) noexcept override;
    // FindItemObject above serves the site as well; the slots without a name are not offered.
    HRESULT STDMETHODCALLTYPE SiteMethod4() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod5() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod6() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod7() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod8() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod9() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod10() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod11() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod12() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod13() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod14() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod15() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod16() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod17() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod18() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod19() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod20() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod21() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod22() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod23() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod24() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod25() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod26() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod27() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod28() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod29() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod30() noexcept override;
    // The connected provider for its own GUID; kHostNotFound for any other. E_POINTER for a null
    // out.
    HRESULT STDMETHODCALLTYPE GetProviderObject(GUID provider, IUnknown** object) noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod32() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod33() noexcept override;
    HRESULT STDMETHODCALLTYPE SiteMethod34() noexcept override;
    // The GUID of the connected provider (none before one is connected). E_POINTER for a null
    // out; E_OUTOFMEMORY with null and 0.
    HRESULT STDMETHODCALLTYPE GetProviderGuids(GUID** providers, ULONG* count) noexcept override;

    // --- IovServiceProvider: the host services, the item-identity service, the I/O-variable
    // service, the FPGA-target service, the Modrix module service, the process data item service,
    // the module list service, the related-items service once it is in use and, while one is set,
    // the deployment diff service; E_NOINTERFACE for any other.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) noexcept override;

protected:
    HostProject();
    ~HostProject() override;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostProjectItem> root_;
    HostComPtr<HostServicesObject> services_;
    HostComPtr<HostIdentityService> identityService_;
    HostComPtr<HostIOVariableService> ioVariableService_;
    HostComPtr<HostFpgaTargetService> fpgaTargetService_;
    HostComPtr<HostModrixModuleService> modrixModuleService_;
    HostComPtr<HostProcessDataItemService> processDataItemService_;
    HostComPtr<HostModuleListService> moduleListService_;
    HostComPtr<HostProviderHost> providerHost_;
    HostComPtr<HostProviderCallback> callback_;
    HostComPtr<IzrProvider> provider_;
    HostComPtr<IUnknown> diffService_;
    HostComPtr<HostRelatedItemsService> relatedItems_;
    std::vector<GUID> targetTypes_;
    std::vector<GUID> createdItemIds_;
    std::vector<HostComPtr<IUnknown>> detachedObjects_;
    HostItemObservers observers_;
    bool closing_ = false;
};

// The item type of a project's top item.
extern const GUID kHostProjectRootType;
