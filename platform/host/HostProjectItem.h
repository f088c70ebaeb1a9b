#pragma once

#include "HostObject.h"
#include "HostPropertyBag.h"
#include "host/Project.h"
#include "host/ProjectProvider.h"
#include "host/ResourceTreeOwner.h"

#include <string>
#include <vector>

class HostProject;

// The type of the host's Modrix module items, which the stand-in makes answer
// IovResourceTreeChild.
extern const GUID kHostModrixModuleType;

// One item of the stand-in host's project tree.
//
// The tree owns its items: a parent holds its children with references, a child knows its
// parent and its project without one. Removing an item (or closing the project) detaches its
// subtree: item objects are unbound deepest first and handed to the project, which releases
// them at its next idle step, and the links to parent and project are cleared, so that an item the module still holds answers kHostItemDetached where
// it would need them.
//
// The item object that stands for the item is aggregated into it: this item is its outer
// unknown, and a query that the item does not answer itself goes on to the item object.
class HostProjectItem : public IovProjectItem,
                        public IovProjectItemDeleter,
                        public IovProjectItemWarning,
                        public IovProjectItemState,
                        public IovProjectItemChildItems,
                        public IovResourceTreeChild,
                        public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // A new item with a new item id. Throws std::bad_alloc.
    static HostComPtr<HostProjectItem> Create(HostProject* project, HostProjectItem* parent, const GUID& type,
                                             const std::wstring& name);

    const GUID& Id() const noexcept { return id_; }
    const GUID& Type() const noexcept { return type_; }
    const std::wstring& Name() const noexcept { return name_; }
    LONG Number() const noexcept { return number_; }
    void SetNumber(LONG number) noexcept { number_ = number; }
    const std::wstring& FilePath() const noexcept { return filePath_; }
    void SetFilePath(const std::wstring& path) { filePath_ = path; }
    HostProjectItem* Parent() const noexcept { return parent_; }
    HostProject* Project() const noexcept { return project_; }
    const std::vector<HostComPtr<HostProjectItem>>& Children() const noexcept { return children_; }
    HostPropertyBag* Bag() const noexcept { return bag_.Get(); }
    // Whether the item carries the warning mark (IovProjectItemWarning).
    bool HasWarning() const noexcept { return warning_; }

    // Adds a child and gives it its item object as CreateChild does. Throws std::bad_alloc.
    HostComPtr<HostProjectItem> AddChild(const GUID& type, const std::wstring& name);
    // As AddChild, with the properties the child holds before it gets its item object. Throws
    // std::bad_alloc.
    HostComPtr<HostProjectItem> AddChild(const GUID& type, const std::wstring& name,
                                         const HostPropertyBag::Map& properties);
    // As AddChild, with the item id and the properties of a project file: they are the child's
    // before it gets its item object. Throws std::bad_alloc.
    HostComPtr<HostProjectItem> AddChild(const GUID& id, const GUID& type, const std::wstring& name,
                                         const HostPropertyBag::Map& properties);
    // The item object, aggregated into this item (its outer unknown must be this item); held
    // with a reference until the item is detached. Replaces no item object: E_UNEXPECTED when
    // the item already has one.
    HRESULT SetItemObject(IUnknown* itemObject) noexcept;
    IUnknown* ItemObject() const noexcept { return itemObject_.Get(); }
    // Unbinds the item object and hands it to the project to be released, as for a removed
    // item, keeping why: the item object refused to bind (IzrBindable2::BindToHost).
    void DropItemObject(HRESULT bindFailure) noexcept;
    // S_OK, or the failure for which the item object was dropped.
    HRESULT BindFailure() const noexcept { return bindFailure_; }
    // The item's identity written into a record: name, id, number and type (HostWriteIdentity:
    // the record's old name is freed; E_OUTOFMEMORY when the name cannot be copied).
    HRESULT FillRecord(QXIM* record) const noexcept;
    // Unbinds the item objects of the subtree, deepest first, hands them to the project to be
    // released, and cuts the links.
    void Detach() noexcept;

    // --- IovProjectItem ---------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE GetProject(IovProject** project) noexcept override;
    HRESULT STDMETHODCALLTYPE GetQXIM(QXIM* record) noexcept override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) noexcept override;
    // E_INVALIDARG for an empty name.
    HRESULT STDMETHODCALLTYPE Rename(LPCWSTR name) noexcept override;
    HRESULT STDMETHODCALLTYPE SetName(LPCWSTR name) noexcept override;
    HRESULT STDMETHODCALLTYPE GetFilePath(BSTR* path) noexcept override;
    HRESULT STDMETHODCALLTYPE Method9() noexcept override;
    HRESULT STDMETHODCALLTYPE GetParent(IovProjectItem** parent) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumChildren(IovEnumProjectItem** children) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateChild(REFGUID type, LPCWSTR name, ULONG reserved,
                                          IovProjectItem** child) noexcept override;
    HRESULT STDMETHODCALLTYPE Method13() noexcept override;
    // E_INVALIDARG for an item that is not a child of this one. Observers hear of the child
    // (kind 1) before it is detached.
    HRESULT STDMETHODCALLTYPE RemoveChild(IovProjectItem* child, ULONG reserved) noexcept override;
    HRESULT STDMETHODCALLTYPE Method15() noexcept override;
    HRESULT STDMETHODCALLTYPE Method16() noexcept override;
    HRESULT STDMETHODCALLTYPE SelectItems(IUnknown* selector, IUnknown** output) noexcept override;
    HRESULT STDMETHODCALLTYPE Method18() noexcept override;
    // The items of the type below this one, depth first: S_OK when there is one at least,
    // S_FALSE with an empty enumerator when there is none.
    HRESULT STDMETHODCALLTYPE EnumItemsOfType(GUID type, IovEnumProjectItem** items) noexcept override;
    // The project's registration (HostItemObservers); E_POINTER for a null observer or cookie, or
    // null types with a count; kHostItemDetached for a detached item.
    HRESULT STDMETHODCALLTYPE AdviseObserver(IovProjectItemObserver* observer, ULONG typeCount, const GUID* types,
                                             ULONG* cookie) noexcept override;
    // CONNECT_E_NOCONNECTION for a cookie that this item did not hand out or took back;
    // kHostItemDetached for a detached item.
    HRESULT STDMETHODCALLTYPE UnadviseObserver(ULONG cookie) noexcept override;
    HRESULT STDMETHODCALLTYPE Method22() noexcept override;
    HRESULT STDMETHODCALLTYPE Method23() noexcept override;
    HRESULT STDMETHODCALLTYPE Method24() noexcept override;
    HRESULT STDMETHODCALLTYPE GetPropertyBag(IovProjectPropertyBag** bag) noexcept override;
    HRESULT STDMETHODCALLTYPE Method26() noexcept override;
    HRESULT STDMETHODCALLTYPE Method27() noexcept override;
    HRESULT STDMETHODCALLTYPE Method28() noexcept override;
    HRESULT STDMETHODCALLTYPE Method29() noexcept override;
    HRESULT STDMETHODCALLTYPE Method30(ULONG argument) noexcept override;
    HRESULT STDMETHODCALLTYPE Method31() noexcept override;
    HRESULT STDMETHODCALLTYPE Method32() noexcept override;
    HRESULT STDMETHODCALLTYPE Method33() noexcept override;
    HRESULT STDMETHODCALLTYPE Method34() noexcept override;
    HRESULT STDMETHODCALLTYPE Method35() noexcept override;
    HRESULT STDMETHODCALLTYPE Method36() noexcept override;
    HRESULT STDMETHODCALLTYPE Method37() noexcept override;
    HRESULT STDMETHODCALLTYPE Method38(DWORD_PTR) noexcept override;
    HRESULT STDMETHODCALLTYPE Method39(IUnknown** related) noexcept override;

    // --- IovProjectItemDeleter: removes the item from its parent. -----------------------------
    HRESULT STDMETHODCALLTYPE DeleteItem() noexcept override;

    // --- IovProjectItemWarning ----------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE SetWarning(ULONG warning) noexcept override;

    // --- IovProjectItemState: 1 while the project closes or once the item is detached. --------
    HRESULT STDMETHODCALLTYPE ItemStateMethod3() noexcept override;
    HRESULT STDMETHODCALLTYPE IsClosing(ULONG* closing) noexcept override;

    // --- IovProjectItemChildItems: EnumChildren. ---------------------------------------------
    HRESULT STDMETHODCALLTYPE ChildItemsMethod3() noexcept override;
    HRESULT STDMETHODCALLTYPE EnumChildItems(IovEnumProjectItem** children) noexcept override;

    // --- IovResourceTreeChild: answered by the Modrix module items of the host's own, which
    // are asked by the chassis that holds them; the stand-in counts the requests. --------------
    HRESULT STDMETHODCALLTYPE AddResources() noexcept override;
    ULONG ResourceRequests() const noexcept { return resourceRequests_; }

protected:
    HostProjectItem(HostProject* project, HostProjectItem* parent, const GUID& id, const GUID& type,
                    const std::wstring& name);
    // The bag may outlive the item (item objects hold it): it stops calling the item.
    ~HostProjectItem() override;

    IUnknown* HostQueryInterface(REFIID iid) noexcept;
    // The aggregated item object answers what the item does not.
    HRESULT QueryFallback(REFIID iid, void** out) noexcept;

private:
    void ReleaseItemObject() noexcept;

    HostProject* project_;
    HostProjectItem* parent_;
    GUID id_;
    GUID type_;
    std::wstring name_;
    LONG number_ = 0;
    std::wstring filePath_;
    std::vector<HostComPtr<HostProjectItem>> children_;
    HostComPtr<HostPropertyBag> bag_;
    HostComPtr<IUnknown> itemObject_;
    bool warning_ = false;
    HRESULT bindFailure_ = S_OK;
    ULONG resourceRequests_ = 0;
};
