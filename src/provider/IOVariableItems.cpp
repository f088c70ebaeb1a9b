/*
 * Turns the entries of a PDO into I/O-variable items of the host and keeps both sides linked.
 * CreatePdoItems walks the PDO's children and calls CreateIOVariableItem for those with a name and
 * a data type; UpdateIOVariableItem refreshes an item that exists already. Creating and updating
 * both go through PrepareIOVariable, which derives the attributes from the model and then looks up
 * the host's service. S_FALSE travels through these steps as "this entry has no variable", so
 * callers must tell it from S_OK and not test for failure alone.
 */
#include "provider/IOVariableItems.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"
#include "model/CIOLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/DataTypeClass.h"
#include "model/LiveLogicItems.h"
#include "model/LogicResult.h"
#include "provider/HostService.h"
#include "provider/IOVariableTypeCode.h"
#include "provider/PropertyHelpers.h"

#include <host/IOVariables.h>
#include <host/Project.h>

#include <cstdint>

namespace qx::ecat::configurator::ov {
namespace {


// Last argument of the property bag's setters: places and direction are persisted with the item,
// while the link to the logic item is runtime only, since it names a live object of this session.
constexpr ULONG kPersisted = 1;
constexpr ULONG kRuntimeOnly = 0;

// The slave that owns the PDO, directly or through one of its modules; null above none.
const logic::CSlaveLogicItem* OwningSlave(const logic::CPDOLogicItem& pdo) noexcept {
    // Goes from the PDO to its collection and on to the device holding that. The casts give null
    // for a null device, so a PDO outside a collection ends up with a null slave without a test of
    // its own.
    const logic::CPDOCollectionLogicItem* collection = pdo.GetCollection();
    const logic::CCommonLogicItem* device = collection != nullptr ? collection->GetParent() : nullptr;
    if (const auto* slave = dynamic_cast<const logic::CSlaveLogicItem*>(device)) {
        return slave;
    }
    const auto* module = dynamic_cast<const logic::CModuleLogicItem*>(device);
    return module != nullptr ? module->GetSlave() : nullptr;
}

// Vendor and product code must both match. A null slave gives false, so a PDO without an owning
// slave gets the combined name.
bool NamesVariablesByEntry(const logic::CSlaveLogicItem* slave) noexcept {
    return slave != nullptr && slave->GetIdentity().vendorId == logic::ChassisVendorId &&
           slave->GetIdentity().productCode == logic::SupportedChassisProductCode;
}

// The I/O-variable service of the provider's host.
HRESULT GetIOVariableService(CzrProvider* provider, CqxComPtr<IOVariableInfoService>& service) noexcept {
    return GetHostService(provider, reinterpret_cast<void**>(service.Receive()), __uuidof(IOVariableInfoService));
}

} // namespace

// For a PDO "Inputs" with an entry "Value" the name is "Inputs-Value", or just "Value" on the
// chassis that names by entry. Creating and updating both take the name from here, so a change
// affects existing items at their next update too.
qx::kfe::StringBase<wchar_t> MakeIOVariableName(const logic::CPDOLogicItem& pdo, const logic::CIOLogicItem& entry) {
    if (NamesVariablesByEntry(OwningSlave(pdo))) {
        return entry.GetName();
    }
    return pdo.GetName() + L"-" + entry.GetName();
}

HRESULT GetIOVariableAttributes(const logic::CPDOLogicItem& pdo, const logic::CIOLogicItem& entry,
                                IOVariableAttributes& out) noexcept try {
    // Filled in a local and moved out at the end, so that running out of memory halfway leaves the
    // caller's attributes untouched.
    IOVariableAttributes attributes;
    attributes.name = MakeIOVariableName(pdo, entry);
    attributes.direction = pdo.IsTxPDO() ? 0 : 1;
    attributes.ioIndex = entry.GetIOIndex();
    attributes.typeCode =
        IOVariableTypeCode(logic::ClassifyDataTypeName(entry.GetDataTypeName()), entry.GetBitLength());
    out = std::move(attributes);
    return S_OK;
} QX_CATCH_RETURN_OUT_OF_MEMORY_AS(logic::LogicOutOfMemory)

namespace {

// What the service is told of the entry, and the service. S_FALSE for an entry whose data type
// gives no type code: it has no I/O variable. Else the first failure.
HRESULT PrepareIOVariable(CzrProvider* provider, const logic::CPDOLogicItem& pdo, const logic::CIOLogicItem& entry,
                          IOVariableAttributes& attributes, CqxComPtr<IOVariableInfoService>& service) {
    // The attributes come before the service, so an entry without a type code answers S_FALSE
    // without the host being asked for anything.
    const HRESULT result = GetIOVariableAttributes(pdo, entry, attributes);
    if (FAILED(result)) {
        return result;
    }
    if (!attributes.typeCode) {
        return S_FALSE;
    }
    return GetIOVariableService(provider, service);
}

} // namespace

HRESULT CreateIOVariableItem(CzrProvider* provider, IUnknown* parent, logic::CPDOLogicItem* pdo,
                             logic::CIOLogicItem* entry, IUnknown** item) noexcept try {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    if (provider == nullptr || parent == nullptr || pdo == nullptr || entry == nullptr) {
        return E_POINTER;
    }
    IOVariableAttributes attributes;
    CqxComPtr<IOVariableInfoService> service;
    HRESULT result = PrepareIOVariable(provider, *pdo, *entry, attributes, service);
    // Compared with S_OK, not tested with FAILED: S_FALSE must also stop here, with *item still
    // null, because typeCode is empty then and is dereferenced below.
    if (result != S_OK) {
        return result;
    }
    CqxComPtr<IUnknown> made;
    result = service->CreateIOVariable(attributes.name.c_str(), attributes.name.c_str(), parent, *attributes.typeCode,
                                       attributes.direction, attributes.ioIndex, made.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> madeItem;
    result = madeItem.QueryFrom(made.Get());
    // Reading the identity is what yields the id; the entry is changed only after this has
    // succeeded.
    QXIM identity;
    if (SUCCEEDED(result)) {
        result = madeItem->GetQXIM(&identity);
    }
    if (FAILED(result)) {
        return result;
    }
    // From here on the entry carries the new item's id and name, and a failure of the property bag
    // below returns with both still set.
    entry->SetHostItemId(identity.id);
    entry->SetURLName(attributes.name);
    CqxComPtr<IovProjectPropertyBag> bag;
    result = GetItemPropertyBag(made.Get(), bag.Receive());
    if (FAILED(result)) {
        return result;
    }
    // This value leads from the host's item back to the entry; the exported functions take the
    // same kind of value as their item argument.
    result = bag->SetInt32(L"_logicItemPtr", logic::ToLogicItemPtr(entry), kRuntimeOnly);
    if (FAILED(result)) {
        return result;
    }
    *item = made.Detach();
    return S_OK;
} QX_CATCH_RETURN()

HRESULT UpdateIOVariableItem(CzrProvider* provider, logic::CPDOLogicItem* pdo, logic::CIOLogicItem* entry,
                             IUnknown* item) noexcept try {
    if (provider == nullptr || pdo == nullptr || entry == nullptr || item == nullptr) {
        return E_POINTER;
    }
    IOVariableAttributes attributes;
    CqxComPtr<IOVariableInfoService> service;
    HRESULT result = PrepareIOVariable(provider, *pdo, *entry, attributes, service);
    if (result != S_OK) {
        return result;
    }
    result = service->UpdateIOVariable(item, attributes.name.c_str(), *attributes.typeCode, attributes.direction,
                                       attributes.ioIndex);
    // The entry takes the new name only when the service accepted the update, so a refused one
    // leaves it with the name it had. Item id and link are not written again, since the item stays
    // the same.
    if (SUCCEEDED(result)) {
        entry->SetURLName(attributes.name);
    }
    return result;
} QX_CATCH_RETURN()

HRESULT CreatePdoItems(CzrProvider* provider, IUnknown* parent, logic::CPDOLogicItem* pdo) noexcept try {
    if (provider == nullptr || parent == nullptr || pdo == nullptr) {
        return E_POINTER;
    }
    const logic::CPDOCollectionLogicItem* collection = pdo->GetCollection();
    // Worked out once, as it is the same for all entries of the PDO.
    const LONG pdoIndex = collection != nullptr ? collection->IndexOfChild(pdo) : -1;
    const bool isTxPDO = pdo->IsTxPDO();
    const logic::LogicItemList& children = pdo->GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* const entry = dynamic_cast<logic::CIOLogicItem*>(children[i].get());
        // Children of another class and entries lacking a name or data type are passed over, but
        // they still count in i.
        if (entry == nullptr || entry->GetName().IsEmpty() || entry->GetDataTypeName().IsEmpty()) {
            continue;
        }
        CqxComPtr<IUnknown> made;
        HRESULT result = CreateIOVariableItem(provider, parent, pdo, entry, made.Receive());
        if (FAILED(result)) {
            return result;
        }
        // Success without an item is the S_FALSE case, an entry whose data type has no code; the
        // walk goes on with the next entry.
        if (!made) {
            continue;
        }
        CqxComPtr<IovProjectPropertyBag> bag;
        result = GetItemPropertyBag(made.Get(), bag.Receive());
        if (FAILED(result)) {
            return result;
        }
        // What the item keeps beyond its link; the host's answers to these writes change nothing.
        bag->SetInt32(L"_pdoIndex", pdoIndex, kPersisted);
        bag->SetBool(L"ECAT.PDO.IsTxPDO", isTxPDO ? TRUE : FALSE, kPersisted);
        // The place among all children, not among the items made: if child 1 is skipped, the items
        // of children 0 and 2 get 0 and 2, so the number still finds the entry in the PDO.
        bag->SetInt32(L"ECAT.Index", static_cast<LONG>(i), kPersisted);
    }
    return S_OK;
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
