#include "HostProjectItem.h"

#include "HostEnumProjectItem.h"
#include "HostGuard.h"
#include "HostItemChange.h"
#include "HostItemRecord.h"
#include "HostProject.h"
#include "HostRelatedItem.h"
#include "HostResults.h"
#include "host/ItemUI.h"

#include <objbase.h>
#include <olectl.h>

#include <algorithm>
#include <new>

namespace {

GUID NewItemId() {
    // A failing CoCreateGuid is turned into std::bad_alloc, so creating an item reports it by
    // exception, just as it reports running out of memory.
    GUID id{};
    if (FAILED(CoCreateGuid(&id))) {
        throw std::bad_alloc();
    }
    return id;
}

HRESULT NotOffered() noexcept {
    return E_NOTIMPL;
}

}  // namespace

// Items of this type also answer IovResourceTreeChild, see HostQueryInterface.
const GUID kHostModrixModuleType = {0x305F45FE, 0xA073, 0x4761, {0x80, 0xF9, 0xBA, 0xED, 0x2D, 0x98, 0xEA, 0xBE}};

HostComPtr<HostProjectItem> HostProjectItem::Create(HostProject* project, HostProjectItem* parent, const GUID& type,
                                                   const std::wstring& name) {
    return HostObject<HostProjectItem>::Create(project, parent, NewItemId(), type, name);
}

HostProjectItem::HostProjectItem(HostProject* project, HostProjectItem* parent, const GUID& id, const GUID& type,
                                 const std::wstring& name)
    : project_(project), parent_(parent), id_(id), type_(type), name_(name), bag_(HostPropertyBag::Create()) {
    // The listener holds a bare pointer to this item, so the destructor has to take it back. It
    // checks the project on each call because the bag can still be written after Detach, when
    // there are no observers to reach.
    bag_->SetChangeListener([this](LPCWSTR key) {
        if (project_ != nullptr) {
            project_->Observers().NotifyChange(*this, HostItemChange::kPropertyChanged, key);
        }
    });
}

HostProjectItem::~HostProjectItem() {
    // GetPropertyBag hands out counted references, so the bag may outlive the item; a listener
    // left in place would then call into a destroyed item.
    bag_->SetChangeListener(nullptr);
}

IUnknown* HostProjectItem::HostQueryInterface(REFIID iid) noexcept {
    // IUnknown and IovProjectItem share one pointer: COM identity needs the same IUnknown on every
    // query, and RemoveChild compares children by their IovProjectItem pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProjectItem))) {
        return static_cast<IovProjectItem*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IovProjectItemDeleter))) {
        return static_cast<IovProjectItemDeleter*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IovProjectItemWarning))) {
        return static_cast<IovProjectItemWarning*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IovProjectItemState))) {
        return static_cast<IovProjectItemState*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IovProjectItemChildItems))) {
        return static_cast<IovProjectItemChildItems*>(this);
    }
    // Depends on the item type and not just on the class: an item of another type gets null here
    // although the class implements the interface.
    if (IsEqualIID(iid, __uuidof(IovResourceTreeChild)) && IsEqualGUID(type_, kHostModrixModuleType)) {
        return static_cast<IovResourceTreeChild*>(this);
    }
    return nullptr;
}

// Passes a query on to the attached item object, which makes item and object look like one COM
// object. After ReleaseItemObject has emptied the pointer, the answer is E_NOINTERFACE again.
HRESULT HostProjectItem::QueryFallback(REFIID iid, void** out) noexcept {
    if (!itemObject_) {
        return E_NOINTERFACE;
    }
    return itemObject_->QueryInterface(iid, out);
}

HostComPtr<HostProjectItem> HostProjectItem::AddChild(const GUID& type, const std::wstring& name) {
    return AddChild(NewItemId(), type, name, HostPropertyBag::Map());
}

HostComPtr<HostProjectItem> HostProjectItem::AddChild(const GUID& type, const std::wstring& name,
                                                      const HostPropertyBag::Map& properties) {
    return AddChild(NewItemId(), type, name, properties);
}

HostComPtr<HostProjectItem> HostProjectItem::AddChild(const GUID& id, const GUID& type, const std::wstring& name,
                                                      const HostPropertyBag::Map& properties) {
    HostComPtr<HostProjectItem> child = HostObject<HostProjectItem>::Create(project_, this, id, type, name);
    // The properties go in before GiveItemObject, so an item object can read them while it is
    // being made and bound.
    child->bag_->Assign(properties);
    // The child joins the list before it gets its item object, so it is already part of the tree
    // during binding, and the rollback below can find it through RemoveChild.
    children_.push_back(child);
    if (project_ != nullptr) {
        try {
            project_->GiveItemObject(*child.Get());
        } catch (...) {
            // A creation that fails adds nothing: the child goes again, with its item object.
            RemoveChild(child.Get(), 0);
            throw;
        }
        // Announced last, with 0 for an added item (RemoveChild sends 1), so observers meet a
        // child that has its properties and whatever item object it was given. A child added under
        // a detached parent gets neither an item object nor an announcement.
        project_->Observers().NotifyItem(*child.Get(), 0);
    }
    return child;
}

HRESULT HostProjectItem::SetItemObject(IUnknown* itemObject) noexcept {
    if (itemObject == nullptr) {
        return E_POINTER;
    }
    // An attached object is never replaced silently: a second one is refused until DropItemObject
    // or Detach has let the first go.
    if (itemObject_) {
        return E_UNEXPECTED;
    }
    itemObject_ = itemObject;
    return S_OK;
}

HRESULT HostProjectItem::FillRecord(QXIM* record) const noexcept {
    if (record == nullptr) {
        return E_POINTER;
    }
    return HostWriteIdentity(*HostRecordOf(record), name_, id_, number_, type_);
}

// Takes the item and its subtree off the project, children before parents. Not to be confused with
// Detach on a HostComPtr, which gives up a reference without releasing it.
void HostProjectItem::Detach() noexcept {
    for (const HostComPtr<HostProjectItem>& child : children_) {
        child->Detach();
    }
    children_.clear();
    // Must come before the project pointer is cleared: ReleaseItemObject needs it to hand the
    // object to KeepUntilIdle, and an item object that asks during Unbind can still reach the
    // project and the parent.
    ReleaseItemObject();
    project_ = nullptr;
    parent_ = nullptr;
}

void HostProjectItem::DropItemObject(HRESULT bindFailure) noexcept {
    // Recorded first, so the reason is already in place while the object is being unbound.
    bindFailure_ = bindFailure;
    ReleaseItemObject();
}

void HostProjectItem::ReleaseItemObject() noexcept {
    if (!itemObject_) {
        return;
    }
    // Unbind is called only on objects that answer IzrItemUI5; others are just let go. The item
    // still holds the object during the call, so queries on the item reach it until Unbind
    // returns.
    HostComPtr<IzrItemUI5> itemUI;
    if (SUCCEEDED(itemUI.QueryFrom(itemObject_.Get()))) {
        itemUI->Unbind();
    }
    itemUI.Reset();
    // Queries on this item no longer reach the object; the project releases it when idle
    // (and with it the object's own references to this item).
    HostComPtr<IUnknown> itemObject(std::move(itemObject_));
    // Without a project there is no idle step to wait for, and the local pointer releases the
    // object on return.
    if (project_ != nullptr) {
        project_->KeepUntilIdle(std::move(itemObject));
    }
}

HRESULT STDMETHODCALLTYPE HostProjectItem::GetProject(IovProject** project) noexcept {
    if (project == nullptr) {
        return E_POINTER;
    }
    *project = nullptr;
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    *project = static_cast<IovProject*>(project_);
    (*project)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostProjectItem::GetQXIM(QXIM* record) noexcept {
    return FillRecord(record);
}

HRESULT STDMETHODCALLTYPE HostProjectItem::GetName(BSTR* name) noexcept {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Stricter than SetName, which accepts an empty name; here an empty one is E_INVALIDARG.
HRESULT STDMETHODCALLTYPE HostProjectItem::Rename(LPCWSTR name) noexcept {
    if (name == nullptr) {
        return E_POINTER;
    }
    if (*name == L'\0') {
        return E_INVALIDARG;
    }
    return SetName(name);
}

HRESULT STDMETHODCALLTYPE HostProjectItem::SetName(LPCWSTR name) noexcept try {
    if (name == nullptr) {
        return E_POINTER;
    }
    // Setting the name it already has succeeds without a notification, so an observer that writes
    // the same name back does not start another round.
    if (name_ == name) {
        return S_OK;
    }
    name_ = name;
    if (project_ != nullptr) {
        project_->Observers().NotifyChange(*this, HostItemChange::kNameChanged);
    }
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostProjectItem::GetFilePath(BSTR* path) noexcept {
    if (path == nullptr) {
        return E_POINTER;
    }
    *path = nullptr;
    // No path is S_FALSE with a null string. SUCCEEDED is true for that too, so a caller has to
    // look at the result code or the pointer before using the path.
    if (filePath_.empty()) {
        return S_FALSE;
    }
    *path = SysAllocStringLen(filePath_.data(), static_cast<UINT>(filePath_.size()));
    return *path != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostProjectItem::GetParent(IovProjectItem** parent) noexcept {
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = parent_;
    // The top item and a detached item both answer S_OK with null, so null alone does not tell
    // them apart.
    if (parent_ != nullptr) {
        parent_->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostProjectItem::EnumChildren(IovEnumProjectItem** children) noexcept try {
    if (children == nullptr) {
        return E_POINTER;
    }
    *children = nullptr;
    *children = HostEnumProjectItem::Create(children_).Detach();
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostProjectItem::CreateChild(REFGUID type, LPCWSTR name, ULONG reserved,
                                                      IovProjectItem** child) noexcept try {
    // The out pointer is checked and cleared before the other arguments, so each later failure, an
    // exception included, leaves the caller with null.
    if (child == nullptr) {
        return E_POINTER;
    }
    *child = nullptr;
    if (name == nullptr) {
        return E_POINTER;
    }
    if (reserved != 0) {
        return E_INVALIDARG;
    }
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    *child = AddChild(type, name).Detach();
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostProjectItem::RemoveChild(IovProjectItem* child, ULONG reserved) noexcept {
    if (child == nullptr) {
        return E_POINTER;
    }
    if (reserved != 0) {
        return E_INVALIDARG;
    }
    // Searches direct children only; a grandchild or an item of another parent ends in
    // E_INVALIDARG.
    const auto found = std::find_if(children_.begin(), children_.end(), [child](const auto& candidate) {
        return static_cast<IovProjectItem*>(candidate.Get()) == child;
    });
    if (found == children_.end()) {
        return E_INVALIDARG;
    }
    // Kept alive until its subtree is detached: the item objects below may still call it.
    const HostComPtr<HostProjectItem> removed = *found;
    // Observers hear of the removal while the child is still in the list and attached, so they can
    // still ask it for its parent and project.
    if (project_ != nullptr) {
        project_->Observers().NotifyItem(*removed.Get(), 1);
    }
    children_.erase(std::find_if(children_.begin(), children_.end(),
                                 [&removed](const auto& candidate) { return candidate.Get() == removed.Get(); }));
    // Unlinked first, detached second: item objects that list the parent's children during Unbind
    // no longer find this one.
    removed->Detach();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostProjectItem::GetPropertyBag(IovProjectPropertyBag** bag) noexcept {
    if (bag == nullptr) {
        return E_POINTER;
    }
    *bag = bag_.Get();
    (*bag)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostProjectItem::DeleteItem() noexcept {
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    if (parent_ == nullptr) {
        // The top of the project stays as long as the project.
        return E_ACCESSDENIED;
    }
    // On success the parent's list has given up its reference, which may have been the last one,
    // so no member may be touched after this call.
    return parent_->RemoveChild(this, 0);
}

HRESULT STDMETHODCALLTYPE HostProjectItem::SetWarning(ULONG warning) noexcept {
    warning_ = warning != 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostProjectItem::AdviseObserver(IovProjectItemObserver* observer, ULONG typeCount,
                                                         const GUID* types, ULONG* cookie) noexcept try {
    if (cookie == nullptr) {
        return E_POINTER;
    }
    *cookie = 0;
    // A null type list is accepted only together with a count of 0. The cookie is already 0 by
    // then, so a refused call leaves no stale value behind.
    if (observer == nullptr || (types == nullptr && typeCount != 0)) {
        return E_POINTER;
    }
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    *cookie = project_->Observers().Add(*this, observer, typeCount, types);
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostProjectItem::UnadviseObserver(ULONG cookie) noexcept {
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    // The item is passed along with the cookie; when nothing is removed for the pair, the caller
    // gets the usual connection-point error.
    return project_->Observers().Remove(*this, cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE HostProjectItem::ItemStateMethod3() noexcept { return NotOffered(); }

// Lets an item object tell closing from removal while it is being unbound. Detach clears the
// project pointer only after Unbind, so a plain removal gives 0 at that moment, whereas during
// HostProject::Close the project's flag gives 1. Once detached, the item answers 1 in either case.
HRESULT STDMETHODCALLTYPE HostProjectItem::IsClosing(ULONG* closing) noexcept {
    if (closing == nullptr) {
        return E_POINTER;
    }
    *closing = project_ == nullptr || project_->IsClosing() ? 1 : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostProjectItem::ChildItemsMethod3() noexcept { return NotOffered(); }

HRESULT STDMETHODCALLTYPE HostProjectItem::EnumChildItems(IovEnumProjectItem** children) noexcept {
    return EnumChildren(children);
}

HRESULT STDMETHODCALLTYPE HostProjectItem::AddResources() noexcept {
    // Only counts the request; nothing is added to the tree.
    ++resourceRequests_;
    return S_OK;
}

// The slots whose meaning the host keeps to itself.
HRESULT STDMETHODCALLTYPE HostProjectItem::Method39(IUnknown** related) noexcept try {
    // Each call wraps this item in a new HostRelatedItem and passes its reference to the caller,
    // who has to release it.
    if (related == nullptr) {
        return E_POINTER;
    }
    *related = nullptr;
    *related = static_cast<IovRelatedItemObject*>(HostRelatedItem::Create(this).Detach());
    return S_OK;
} HOST_CATCH_RETURN()
HRESULT STDMETHODCALLTYPE HostProjectItem::Method9() noexcept { return NotOffered(); }
// These slots answer E_NOTIMPL but have to exist: COM callers reach methods by their position in
// the interface, so dropping one there would shift all that follow. The order of the definitions
// here has no such effect.
HRESULT STDMETHODCALLTYPE HostProjectItem::Method13() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method15() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method16() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method18() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method22() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method23() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method24() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method26() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method27() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method28() noexcept { return NotOffered(); }
// The module tells the host of every item it bound; the stand-in needs no such word.
HRESULT STDMETHODCALLTYPE HostProjectItem::Method29() noexcept { return S_OK; }
// Accepts any value and ignores it, answering success where the neighbouring slots answer
// E_NOTIMPL.
HRESULT STDMETHODCALLTYPE HostProjectItem::Method30(ULONG) noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method31() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method32() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method33() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method34() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method35() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method36() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method37() noexcept { return NotOffered(); }
HRESULT STDMETHODCALLTYPE HostProjectItem::Method38(DWORD_PTR) noexcept { return NotOffered(); }
