/*
 * Keeps the model's module for one project item in a chassis slot in step with what the host
 * reports about that item. Property changes arrive in OnItemChanged and go on to
 * OnPropertyChanged, which gathers the model number and the slot and calls CreateModuleLogicItem
 * once both are known. That finds the chassis' slave through the link number in the parent's
 * property bag, claims the module and has the provider bind it. DropModuleLogicItem undoes this
 * when the item leaves or goes away. SetActivePDOs and VerifyOnTarget work on the linked module
 * and answer E_FAIL without one.
 */
#include "provider/CBREVModulePeekItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/ProjectItemAncestors.h"
#include "model/CModuleLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/CBaseItem.h"
#include "provider/COVProvider.h"
#include "provider/ItemNumberText.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemHolders.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"
#include "provider/ShadowItemEvents.h"

#include <string>

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kConstructionFailed = static_cast<HRESULT>(0x80054483);
constexpr HRESULT kSlotHeld = static_cast<HRESULT>(0x80054487);
constexpr HRESULT kHeldByOther = static_cast<HRESULT>(0x80054402);
constexpr HRESULT kNoPdos = static_cast<HRESULT>(0x80054402);
constexpr HRESULT kNoIndexes = static_cast<HRESULT>(0x80054406);
// Event codes are compared for equality, not tested as bits; a combined 0x18 would match none of
// them.
constexpr ULONG kNameChanged = 2;
constexpr ULONG kParentChanged = 8;
constexpr ULONG kPropertyChanged = 0x10;
constexpr std::uint32_t kModuleVendor = 716;

// The item's type. The item's own answer on failure.
HRESULT TypeOf(IovProjectItem* item, GUID& type) noexcept {
    QXIM record;
    const HRESULT read = item->GetQXIM(&record);
    type = record.type;
    return read;
}

} // namespace

CBREVModulePeekItem::CBREVModulePeekItem() = default;

CBREVModulePeekItem::~CBREVModulePeekItem() = default;

HRESULT CBREVModulePeekItem::Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host,
                                  CzrProvider* owner) {
    // The base bind runs first, as its answer is the argument that decides how the advising goes
    // on.
    return AdviseOwnHostItem(CBasePeekItem::Bind(itemId, site, parent, host, owner), owner);
}

// A COM method declared noexcept would end the process if an exception left it, so the
// function-level try turns exceptions into a result.
HRESULT STDMETHODCALLTYPE CBREVModulePeekItem::BindToHost() noexcept try {
    HRESULT result = CzrProjectItemUI::BindToHost();
    if (FAILED(result)) {
        return result;
    }
    result = BindHostServices();
    if (FAILED(result)) {
        return result;
    }
    IovProjectItem* const hostItem = GetHostProjectItem();
    if (hostItem == nullptr) {
        return E_UNEXPECTED;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    CqxComPtr<IovProjectItem> parent;
    GUID parentType{};
    if (FAILED(result = hostItem->GetPropertyBag(bag.Receive())) || FAILED(result = hostItem->GetParent(parent.Receive()))) {
        return result;
    }
    if (parent && FAILED(result = TypeOf(parent.Get(), parentType))) {
        return result;
    }
    if (!parent || !::IsEqualGUID(parentType, kBrevSlaveType)) {
        // A link copied with an item that left its chassis names a module of another slave.
        if (bag && FAILED(result = bag->RemoveProperty(kLogicItemPtrKey))) {
            return result;
        }
        DropModuleLogicItem();
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CBREVModulePeekItem::Unbind() noexcept {
    // Only the unadvising depends on MayUnadvise; the base unbind runs either way and gives the
    // answer.
    if (MayUnadvise(GetHostProjectItem())) {
        UnadviseHostItem();
    }
    return CBasePeekItem::Unbind();
}

void CBREVModulePeekItem::RegisterHandlers() {
    // The first member of an entry takes an item, the second a change. Its type also picks the
    // Unbind overload with an item parameter rather than the COM method of the same name.
    AddHandler(kBrevModulePeekType, 2, HandlerEntry{nullptr, &CBREVModulePeekItem::OnItemChanged});
    AddHandler(kBrevModulePeekType, 1, HandlerEntry{&CBREVModulePeekItem::Unbind, nullptr});
}

HRESULT CBREVModulePeekItem::Unbind(IovProjectItem* item) {
    // Handlers are registered by item type, so events of other modules can arrive here and must
    // not drop this one's module.
    if (!ConcernsOwnItem(*this, item)) {
        return S_OK;
    }
    if (MayUnadvise(item)) {
        UnadviseHostItem();
    }
    return DropModuleLogicItem();
}

HRESULT CBREVModulePeekItem::DropModuleLogicItem() {
    // Without a link there is nothing to undo, so a second call does no harm.
    logic::CCommonLogicItem* const linked = GetLogicItem();
    if (linked == nullptr) {
        return S_OK;
    }
    // DeleteLogicItem would also end the object's linking for good; an item that comes back
    // into a chassis makes a new module.
    LogicItemHolders::Release(linked, this);
    logic::DeleteFromModel(linked);
    // Looks the link up anew now that the module is gone; linked must not be used from here on.
    // modelNumber_ and slot_ keep their values, so back in a chassis the next property change of
    // the item is enough to create a module.
    ResolveLogicItem();
    return S_OK;
}

HRESULT CBREVModulePeekItem::OnItemChanged(IovProjectItemChange* change) {
    if (change == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectItem> item;
    HRESULT result = change->GetItem(item.Receive());
    if (FAILED(result) || !item) {
        // A call that succeeds without handing out an item still counts as a failure.
        return FAILED(result) ? result : E_FAIL;
    }
    QXIM record;
    CqxComPtr<IovProjectPropertyBag> bag;
    CqxComPtr<IovProjectItem> parent;
    GUID parentType{};
    if (FAILED(result = item->GetQXIM(&record)) || FAILED(result = item->GetPropertyBag(bag.Receive())) ||
        FAILED(result = item->GetParent(parent.Receive()))) {
        return result;
    }
    if (parent && FAILED(result = TypeOf(parent.Get(), parentType))) {
        return result;
    }
    ULONG code = 0;
    if (FAILED(result = change->GetEventCode(&code))) {
        return result;
    }
    if (!ConcernsOwnItem(*this, item.Get()) || !bag) {
        return S_OK;
    }
    // Handled before the test for a chassis parent below, because an item that has left its
    // chassis would not pass that test.
    if (code == kParentChanged) {
        CqxComPtr<IovProjectItem> concerned;
        GUID concernedType{};
        if (FAILED(result = change->GetConcernedParent(concerned.Receive()))) {
            return result;
        }
        // A concerned parent that is missing or cannot be read is treated as no chassis, not as a
        // failure.
        if (!concerned || FAILED(TypeOf(concerned.Get(), concernedType)) ||
            !::IsEqualGUID(concernedType, kBrevSlaveType)) {
            return S_OK;
        }
        if (GetLogicItem() != nullptr) {
            DropModuleLogicItem();
            // The number stored in the project would otherwise go on naming the module just
            // deleted.
            bag->SetInt32(kLogicItemPtrKey, 0, 0);
        }
        return S_OK;
    }
    // The own item is known by its id (ConcernsOwnItem above): its whole identity holds the name,
    // which a rename changes, and every later change would be passed over.
    if (!parent || !::IsEqualGUID(parentType, kBrevSlaveType)) {
        return S_OK;
    }
    if (code == kNameChanged) {
        // A rename before the module exists is not lost: CreateModuleLogicItem reads the current
        // name itself.
        logic::CModuleLogicItem* const module = GetLogicItemAs<logic::CModuleLogicItem>();
        if (module != nullptr) {
            CqxBSTR name;
            item->GetName(name.Receive());
            module->SetName(name.ToStringBase());
        }
        return S_OK;
    }
    if (code == kPropertyChanged) {
        return OnPropertyChanged(*change, *bag.Get());
    }
    return S_OK;
}

// Type and location may come in either order. A model number heard while slot_ is still 0 only
// waits; when the location then gives slot 3, the same call creates the module.
HRESULT CBREVModulePeekItem::OnPropertyChanged(IovProjectItemChange& change, IovProjectPropertyBag& bag) {
    CqxBSTR property;
    CqxBSTR detail;
    const HRESULT read = change.GetChangedProperty(property.Receive(), detail.Receive());
    if (FAILED(read)) {
        return read;
    }
    const qx::kfe::StringBase<wchar_t> name = property.ToStringBase();
    if (name.Compare(L"brev.Type") == 0) {
        qx::kfe::StringBase<char> text;
        GetPropertyString8(&bag, L"brev.Type", text);
        modelNumber_ = ParseModelNumber(text);
    } else if (name.Compare(L"brev.Location") == 0) {
        qx::kfe::StringBase<char> text;
        GetPropertyString8(&bag, L"brev.Location", text);
        slot_ = ParseSlotNumber(text);
        logic::CModuleLogicItem* const module = GetLogicItemAs<logic::CModuleLogicItem>();
        if (module != nullptr) {
            module->SetSlot(slot_);
            // The address is read back from the module, so the bag holds what the model kept. The
            // change this causes matches neither name above, and the existing link rules out a
            // creation.
            bag.SetUInt32(L"ECAT.Module.Address", module->GetSlot(), 1);
        }
    }
    // The binding below writes the module's properties, which come back here as changes of
    // their own before the link exists; they must not make a second module.
    if (modelNumber_ != 0 && slot_ != 0 && !creating_ && GetLogicItem() == nullptr) {
        creating_ = true;
        // The answer is not passed on. After a failure the link is still missing, so the next
        // property change tries again.
        CreateModuleLogicItem(modelNumber_, slot_);
        creating_ = false;
    }
    return S_OK;
}

HRESULT CBREVModulePeekItem::CreateModuleLogicItem(std::uint32_t modelNumber, std::uint16_t slot) {
    if (modelNumber == 0) {
        return S_OK;
    }
    IovProjectItem* const hostItem = GetHostProjectItem();
    if (hostItem == nullptr) {
        return E_UNEXPECTED;
    }
    CqxComPtr<IovProjectItem> parent;
    GUID parentType{};
    CqxComPtr<IovProjectPropertyBag> parentBag;
    HRESULT result = hostItem->GetParent(parent.Receive());
    if (FAILED(result)) {
        return result;
    }
    if (!parent) {
        return S_OK;
    }
    if (FAILED(result = TypeOf(parent.Get(), parentType)) || FAILED(result = parent->GetPropertyBag(parentBag.Receive()))) {
        return result;
    }
    if (!::IsEqualGUID(parentType, kBrevSlaveType) || !parentBag) {
        return S_OK;
    }
    LONG linked = 0;
    if (FAILED(result = parentBag->GetInt32(kLogicItemPtrKey, &linked))) {
        return result;
    }
    // A chassis whose number leads to no slave logic item cannot take a module, and the caller
    // gets the same code as for a held one.
    logic::CSlaveLogicItem* const chassis = logic::ResolveLogicItem<logic::CSlaveLogicItem>(linked);
    if (chassis == nullptr) {
        return kHeldByOther;
    }
    // Fetched before the module is created, so that a missing provider leaves nothing behind in
    // the model.
    auto* const provider = dynamic_cast<COVProvider*>(GetOwner());
    if (provider == nullptr) {
        return E_UNEXPECTED;
    }
    logic::CModuleLogicItem* module = nullptr;
    const std::int32_t created =
        chassis->CreateModule(logic::ModuleIdentity{0, kModuleVendor, modelNumber, 0, 0}, {}, slot, &module);
    // The pointer decides, not the code: a module that was handed out goes on to the claim, and
    // only without one is the code looked at. A code of 0 with no module would read as success,
    // hence kConstructionFailed.
    if (module == nullptr) {
        return created == 0 ? kConstructionFailed : static_cast<HRESULT>(created);
    }
    // Claimed at once, so that a second item for the slot finds the module held.
    if (!LogicItemHolders::Claim(module, static_cast<const CBasePeekItem*>(this))) {
        // The module in the slot stands for another item already.
        return kHeldByOther;
    }
    CqxBSTR name;
    GetName(name.Receive());
    module->SetName(name.ToStringBase());
    QXIM record;
    // The host id is optional here; without it the binding still goes ahead.
    if (SUCCEEDED(hostItem->GetQXIM(&record))) {
        module->SetHostItemId(record.id);
    }
    const HRESULT bound = provider->BindModuleLogicItem(hostItem, module);
    if (FAILED(bound)) {
        // Gives the claim back, so the module is not held by an item it is not bound to.
        LogicItemHolders::Release(module, static_cast<const CBasePeekItem*>(this));
        return bound;
    }
    // Picks up the link the binding has made; from then on GetLogicItem is set and
    // OnPropertyChanged creates no second module.
    ResolveLogicItem();
    return bound;
}

HRESULT STDMETHODCALLTYPE CBREVModulePeekItem::SetActivePDOs(ULONG count, const USHORT* indexes) noexcept try {
    // A null array is fine with a count of 0, which selects no PDOs.
    if (count > 0 && indexes == nullptr) {
        return kNoIndexes;
    }
    logic::CModuleLogicItem* const module = GetLogicItemAs<logic::CModuleLogicItem>();
    if (module == nullptr) {
        return E_FAIL;
    }
    logic::CPDOCollectionLogicItem* const pdos = module->GetPDOCollection();
    if (pdos == nullptr) {
        return kNoPdos;
    }
    std::wstring joined;
    for (ULONG index = 0; index < count; ++index) {
        joined += std::to_wstring(indexes[index]) + L":";
    }
    const qx::kfe::StringBase<wchar_t> text(joined.c_str());
    // The model is asked first, so a selection it refuses is never stored in the project. Any
    // answer of 0 or above counts as accepted.
    const std::int32_t selected = pdos->SelectPDOs(text);
    if (selected < 0) {
        return static_cast<HRESULT>(selected);
    }
    return SetText(L"ECAT.Slave.SelectedPDOIndex", text.c_str(), 1);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CBREVModulePeekItem::VerifyOnTarget(bool upward, bool) noexcept try {
    logic::CModuleLogicItem* const module = GetLogicItemAs<logic::CModuleLogicItem>();
    if (module == nullptr) {
        return E_FAIL;
    }
    // The chassis is checked first, since a module cannot be reached through a chassis that fails.
    // When a step on the way to the chassis' object fails, this part is skipped and the module's
    // own check alone decides.
    if (upward) {
        CqxComPtr<IovProjectItem> item;
        CqxComPtr<IovProjectItem> chassis;
        CqxComPtr<IovProject> project;
        if (SUCCEEDED(CBaseItem::GetProjectItemOf(static_cast<IqxECATOVProviderAction*>(this), item.Receive())) &&
            item && FindAncestorOfType(item.Get(), &kBrevSlaveType, chassis.Receive()) && chassis &&
            SUCCEEDED(item->GetProject(project.Receive())) && project) {
            QXIM record;
            CqxComPtr<IUnknown> object;
            CqxComPtr<IqxECATOVProviderAction> action;
            if (SUCCEEDED(chassis->GetQXIM(&record)) && SUCCEEDED(project->FindItemObject(&record, object.Receive())) &&
                object && SUCCEEDED(action.QueryFrom(object.Get())) && action) {
                const HRESULT verified = action->VerifyOnTarget(true, false);
                // Anything but S_OK stops here, including success codes such as S_FALSE.
                if (verified != S_OK) {
                    return verified;
                }
            }
        }
    }
    bool exists = false;
    const std::int32_t checked = module->ExistsOnTarget(exists);
    if (checked < 0) {
        return static_cast<HRESULT>(checked);
    }
    // A completed check that did not find the module is also a failure to the caller, told apart
    // from a failed check only by the code.
    return exists ? S_OK : E_FAIL;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
