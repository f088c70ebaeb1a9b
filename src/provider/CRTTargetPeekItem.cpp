/*
 * Ties a target logic item to a host target item and updates it when the item's properties change.
 * Bind advises the observer, BindToHost builds the logic item and stores its address as a
 * property, and OnItemChanged finds it again through that link. Either Unbind ends the tie, one
 * called by the host and one run as a handler when the item goes away. Both consult MayUnadvise
 * before dropping the advise.
 */
#include "provider/CRTTargetPeekItem.h"

#include "framework/BoundaryGuard.h"
#include "model/CTargetLogicItem.h"
#include "provider/CProviderHelper.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"
#include "provider/ShadowItemEvents.h"

#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kConstructionFailed = static_cast<HRESULT>(0x80054483);
constexpr ULONG kPropertyChanged = 0x10;

} // namespace

CRTTargetPeekItem::CRTTargetPeekItem() = default;

CRTTargetPeekItem::~CRTTargetPeekItem() = default;

HRESULT STDMETHODCALLTYPE CRTTargetPeekItem::VerifyOnTarget(bool, bool) noexcept {
    return E_NOTIMPL;
}

HRESULT CRTTargetPeekItem::Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host,
                                CzrProvider* owner) {
    // The base bind is evaluated first, as an argument, so the advise is not attempted before its
    // result is known.
    return AdviseOwnHostItem(CBasePeekItem::Bind(itemId, site, parent, host, owner), owner);
}

HRESULT STDMETHODCALLTYPE CRTTargetPeekItem::BindToHost() noexcept try {
    // Only S_FALSE, meaning no link yet, lets the work go on. An existing link or a failed lookup
    // ends with S_OK, so binding twice does not make a second logic item.
    if (CzrProjectItemUI::BindToHost() != S_OK || HasProperty(kLogicItemPtrKey) != S_FALSE) {
        return S_OK;
    }
    IovProjectItem* const hostItem = GetHostProjectItem();
    CqxComPtr<IovProjectPropertyBag> bag;
    if (hostItem == nullptr || FAILED(hostItem->GetPropertyBag(bag.Receive())) || !bag) {
        return S_OK;
    }
    qx::kfe::StringBase<char> alias;
    // The answer is not checked: the logic item is made even when the alias cannot be read.
    GetPropertyString8(bag.Get(), L"alias.value", alias);
    // Held by the unique_ptr until the link is stored, so both failure returns below delete it.
    auto made = std::make_unique<logic::CTargetLogicItem>(alias);
    if (made->GetStatus() < 0) {
        return kConstructionFailed;
    }
    const HRESULT linked = SetInt32(kLogicItemPtrKey, logic::ToLogicItemPtr(made.get()), 0);
    if (FAILED(linked)) {
        return linked;
    }
    // The link owns the target from here; this object deletes it when the target goes away.
    made.release();
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CRTTargetPeekItem::Unbind() noexcept {
    // The advise is dropped before the base class unbinds, and MayUnadvise judges the host item as
    // it stands before that call.
    if (MayUnadvise(GetHostProjectItem())) {
        UnadviseHostItem();
    }
    return CBasePeekItem::Unbind();
}

void CRTTargetPeekItem::RegisterHandlers() {
    for (const GUID& type : GetProviderHelper()->GetTargetTypes()) {
        // The second slot of an entry takes the handler for change records, the first the one for
        // a bare item; the slot's type is what selects between the two Unbind overloads below.
        AddHandler(type, 2, HandlerEntry{nullptr, &CRTTargetPeekItem::OnItemChanged});
        AddHandler(type, 1, HandlerEntry{&CRTTargetPeekItem::Unbind, nullptr});
    }
}

HRESULT CRTTargetPeekItem::Unbind(IovProjectItem* item) {
    // Handlers are registered by item type, so notifications may concern another target. Those are
    // answered with S_OK and leave this object's advise and logic item alone.
    if (!ConcernsOwnItem(*this, item)) {
        return S_OK;
    }
    if (MayUnadvise(item)) {
        UnadviseHostItem();
    }
    return DeleteLogicItem();
}

HRESULT CRTTargetPeekItem::OnItemChanged(IovProjectItemChange* change) {
    if (change == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectItem> item;
    if (FAILED(change->GetItem(item.Receive())) || !item) {
        return E_FAIL;
    }
    if (!ConcernsOwnItem(*this, item.Get())) {
        return S_OK;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT reached = item->GetPropertyBag(bag.Receive());
    // A bag that cannot be reached is answered before the event code is looked at; a success
    // without a bag is simply ignored.
    if (FAILED(reached) || !bag) {
        return FAILED(reached) ? reached : S_OK;
    }
    ULONG code = 0;
    if (FAILED(change->GetEventCode(&code)) || code != kPropertyChanged) {
        return S_OK;
    }
    logic::CTargetLogicItem* const target = GetLogicItemAs<logic::CTargetLogicItem>();
    if (target == nullptr) {
        return S_OK;
    }
    qx::kfe::StringBase<char> alias;
    // A "localhost" or unreadable alias leaves the address the logic item already has.
    if (GetPropertyString8(bag.Get(), L"alias.value", alias) == S_OK && alias.Compare("localhost") != 0) {
        target->SetAddress(alias);
    }
    ULONG period = 0;
    // Read independently of the alias, because the event code does not tell which property
    // changed. When it cannot be read, the previous scan period stays.
    if (bag->GetUInt32(L"target.IOScan.Period", &period) == S_OK) {
        target->SetScanPeriod(period);
    }
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
