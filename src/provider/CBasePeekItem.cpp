/*
 * Ties an item object to its logic item in the model and to its host item, and passes checks and
 * change notices on. Access to the logic item goes through ResolveLink, which drops a dead
 * pointer, reads the property when no link is left and claims what it finds in LogicItemHolders
 * before storing it. Unbinding ends this for good: once unbound_ is set, later calls no longer
 * link.
 */
#include "provider/CBasePeekItem.h"

#include "framework/CzrProvider.h"
#include "framework/HostServicesAccess.h"
#include "model/CCommonLogicItem.h"
#include "model/LiveLogicItems.h"
#include "model/LogicResult.h"
#include "provider/CProviderHelper.h"
#include "provider/LogicItemHolders.h"

#include <host/Project.h>

#include <new>

namespace qx::ecat::configurator::ov {
namespace {

// One code for several cases: the object was unbound, the property gave no value, the value names
// no live logic item, or another object holds that item.
constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(logic::LogicInvalidArgument);
constexpr HRESULT kChildFailedVerification = static_cast<HRESULT>(0x80054484);

} // namespace

CBasePeekItem::CBasePeekItem() : providerHelper_(&CProviderHelper::Instance()) {}

CBasePeekItem::~CBasePeekItem() {
    // Only the claim is given back here; the logic item itself belongs to the model and lives on.
    if (logicItem_ != nullptr) {
        LogicItemHolders::Release(logicItem_, this);
    }
}

HRESULT STDMETHODCALLTYPE CBasePeekItem::Refresh() noexcept {
    return NotifyHostItemChanged(kChangedByRefresh);
}

void STDMETHODCALLTYPE CBasePeekItem::PublishRuntimeProperties() noexcept {}

HRESULT STDMETHODCALLTYPE CBasePeekItem::Unbind() noexcept {
    const HRESULT result = DeleteLogicItem();
    // The provider's item maps must not keep an item that the host let go of.
    CzrItemUI::Unbind();
    return result;
}

void CBasePeekItem::ForgetDeadLink() noexcept {
    // The stored pointer may dangle, so it is compared with what the registry of live items finds
    // and is not dereferenced here.
    if (logicItem_ != nullptr && logic::LiveLogicItems::Find(logic::ToLogicItemPtr(logicItem_)) != logicItem_) {
        LogicItemHolders::Release(logicItem_, this);
        logicItem_ = nullptr;
    }
}

HRESULT CBasePeekItem::ResolveLogicItem() noexcept {
    bool heldByOther = false;
    return ResolveLink(heldByOther);
}

HRESULT CBasePeekItem::ResolveLink(bool& heldByOther) noexcept {
    heldByOther = false;
    ForgetDeadLink();
    if (logicItem_ != nullptr) {
        return S_OK;
    }
    if (unbound_) {
        return kNoLogicItem;
    }
    LONG value = 0;
    const HRESULT read = GetInt32(L"_logicItemPtr", &value);
    // A success code other than S_OK, such as S_FALSE, counts as no value. Passed on as it is, it
    // would look like a link to a caller that tests with FAILED.
    if (read != S_OK) {
        return FAILED(read) ? read : kNoLogicItem;
    }
    logic::CCommonLogicItem* const found = logic::ResolveLogicItem<logic::CCommonLogicItem>(value);
    if (found == nullptr) {
        return kNoLogicItem;
    }
    try {
        // The claim comes before logicItem_ is set, so the destructor and ForgetDeadLink release
        // only what this object has claimed. Running out of memory is caught here because the
        // method is noexcept.
        if (!LogicItemHolders::Claim(found, this)) {
            heldByOther = true;
            return kNoLogicItem;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    logicItem_ = found;
    return S_OK;
}

logic::CCommonLogicItem* CBasePeekItem::GetLogicItem() noexcept {
    // The result can be dropped: ResolveLink fails only while logicItem_ is null, so the pointer
    // alone tells the caller enough.
    ResolveLogicItem();
    return logicItem_;
}

HRESULT CBasePeekItem::BindHostServices() noexcept {
    // An item whose logic item is made later (a wizard's, a peek item's) binds without one; only
    // a logic item that another item object holds, or no memory to record the link, fails it.
    bool heldByOther = false;
    const HRESULT resolved = ResolveLink(heldByOther);
    // An item held elsewhere and a missing one both come back as kNoLogicItem, so the flag has to
    // tell them apart.
    if (heldByOther || resolved == E_OUTOFMEMORY) {
        return resolved;
    }
    hostServices_.Reset();
    const HRESULT services =
        ::GetHostServices(owner_ != nullptr ? owner_->GetHostSite() : nullptr, hostServices_.Receive());
    if (FAILED(services)) {
        return services;
    }
    IovProjectItem* const hostItem = GetHostProjectItem();
    if (hostItem == nullptr) {
        return E_UNEXPECTED;
    }
    itemIdentity_.Clear();
    return hostItem->GetQXIM(&itemIdentity_);
}

HRESULT CBasePeekItem::DeleteLogicItem() noexcept {
    // The link may own a logic item that this object never looked at (a load that failed
    // before it came to the item): it is this object's to delete all the same.
    if (!unbound_) {
        // Has to run before unbound_ is set: ResolveLink refuses an unbound object, and a logic
        // item not yet linked would then stay in the model.
        ResolveLogicItem();
    }
    unbound_ = true;
    ForgetDeadLink();
    logic::CCommonLogicItem* const item = logicItem_;
    if (item == nullptr) {
        return S_OK;
    }
    // The link and the claim go before the deletion, so a call that comes back into this object
    // meanwhile finds no link. The property may still name the item at that point, but unbound_
    // keeps it from being taken again.
    logicItem_ = nullptr;
    LogicItemHolders::Release(item, this);
    logic::DeleteFromModel(item);
    return S_OK;
}

HRESULT CBasePeekItem::PropagateActionToChildren(const GUID* type) noexcept {
    if (type == nullptr) {
        return E_POINTER;
    }
    IovProjectItem* const hostItem = GetHostProjectItem();
    if (hostItem == nullptr) {
        return E_UNEXPECTED;
    }
    CqxComPtr<IovProject> project;
    HRESULT result = hostItem->GetProject(project.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovEnumProjectItem> children;
    result = hostItem->EnumChildren(children.Receive());
    if (FAILED(result)) {
        return result;
    }
    if (!project || !children) {
        return E_UNEXPECTED;
    }
    bool anyFailed = false;
    for (;;) {
        CqxComPtr<IovProjectItem> child;
        ULONG fetched = 0;
        if (children->Next(1, child.Receive(), &fetched) != S_OK || fetched != 1 || !child) {
            break;
        }
        QXIM record;
        const HRESULT read = child->GetQXIM(&record);
        if (FAILED(read)) {
            return read;
        }
        if (!::IsEqualGUID(record.type, *type)) {
            continue;
        }
        CqxComPtr<IUnknown> object;
        result = project->FindItemObject(&record, object.Receive());
        if (FAILED(result)) {
            return result;
        }
        CqxComPtr<IqxECATOVProviderAction> action;
        // A child without an item object, or whose object lacks this interface, is passed over and
        // does not count as failed.
        if (object && SUCCEEDED(action.QueryFrom(object.Get())) && action) {
            // A failed check is only remembered. If the second of three matching children fails,
            // the third is still checked and the answer is 0x80054484. A child whose identity or
            // object lookup fails ends the walk at once with that failure instead.
            if (FAILED(action->VerifyOnTarget(true, false))) {
                anyFailed = true;
            }
        }
    }
    return anyFailed ? kChildFailedVerification : result;
}

HRESULT CBasePeekItem::NotifyHostItemChanged(ULONG flags) noexcept {
    CqxComPtr<IovProjectItem> hostItem;
    HRESULT result = QueryHostItem(hostItem.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IzrProvider3> provider;
    result = GetProvider3(provider.Receive());
    if (FAILED(result)) {
        return result;
    }
    if (!provider || !hostItem) {
        return E_FAIL;
    }
    // The notification interface is asked of the provider's host object, not of the host item,
    // which only supplies the identity to report.
    CqxComPtr<IUnknown> hostObject;
    result = provider->QueryHostInterface(hostObject.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IzrHostNotification> notification;
    if (!hostObject || FAILED(notification.QueryFrom(hostObject.Get())) || !notification) {
        return E_NOINTERFACE;
    }
    QXIM record;
    hostItem->GetQXIM(&record);
    return notification->NotificationMethod33(&record, flags, 0, 0, 0);
}

} // namespace qx::ecat::configurator::ov
