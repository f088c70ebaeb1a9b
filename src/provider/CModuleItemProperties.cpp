// The module's settings between its logic item and the host item's properties.

#include "provider/CModuleItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "model/CModuleLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "provider/InitCmdPersistence.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"

namespace qx::ecat::configurator::ov {
namespace {

constexpr ULONG kPersist = 1;
// Shared by save and load: a slot edited on the property page is found again only if both use the
// same key.
constexpr wchar_t kSlotKey[] = L"ECAT.Module.Address";

} // namespace

HRESULT CModuleItem::SaveLogicToProperties(IUnknown* hostItem, logic::CModuleLogicItem* module) noexcept try {
    if (hostItem == nullptr || module == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    // Only this step's failure and a null argument are reported; everything after it is written on
    // a best-effort basis.
    if (const HRESULT result = GetItemPropertyBag(hostItem, bag.Receive()); FAILED(result)) {
        return result;
    }
    IovProjectPropertyBag& out = *bag.Get();
    const logic::ModuleIdentity& identity = module->GetIdentity();
    // In the order the host item keeps them; a failed write does not hold up the others.
    LinkLogicItem(out, module);
    out.SetUInt32(L"ECAT.Module.VendorID", identity.vendorId, kPersist);
    out.SetText(L"ECAT.Name", module->GetName().c_str(), kPersist);
    out.SetText(L"ECAT.Description", module->GetProfileDescription().c_str(), kPersist);
    out.SetText(L"ECAT.Module.TypeName", module->GetProfileTypeName().c_str(), kPersist);
    out.SetUInt32(L"ECAT.Module.Identity", module->GetIdentityCode(), kPersist);
    out.SetUInt32(L"ECAT.Module.Type", identity.moduleType, kPersist);
    out.SetUInt32(L"ECAT.Module.ProductCode", identity.productCode, kPersist);
    out.SetUInt32(L"ECAT.Module.RevisionNo", identity.revisionNumber, kPersist);
    out.SetUInt32(L"ECAT.Module.SerialNo", identity.serialNumber, kPersist);
    out.SetUInt32(kSlotKey, module->GetSlot(), kPersist);
    out.SetUInt32(L"ECAT.Module.PDOGroup", module->GetPDOGroup(), kPersist);
    out.SetBool(L"ECAT.Module.HasOD", module->HasObjectDictionary() ? TRUE : FALSE, kPersist);
    // Without a PDO collection the key is not touched, so a selection already in the bag stays
    // there. The key has the slave's prefix although it goes into the module's own bag.
    if (const logic::CPDOCollectionLogicItem* pdos = module->GetPDOCollection(); pdos != nullptr) {
        out.SetText(L"ECAT.Slave.SelectedPDOIndex", pdos->GetSelectedPDOIndexText().c_str(), kPersist);
    }
    // SaveInitCmds takes the host item, not the bag reached above. ShowProperties calls it too,
    // after the page has been accepted.
    if (const logic::CSDOCollectionLogicItem* sdos = module->GetSDOCollection(); sdos != nullptr) {
        SaveInitCmds(sdos, hostItem);
    }
    // S_OK means that the bag was reached, not that each key was stored.
    return S_OK;
}
// Turns an exception, such as one from building the strings, into a result, because the function
// is noexcept.
QX_CATCH_RETURN()

HRESULT CModuleItem::LoadLogicFromProperties(IUnknown* hostItem, logic::CModuleLogicItem* module) noexcept try {
    if (hostItem == nullptr || module == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    if (const HRESULT result = GetItemPropertyBag(hostItem, bag.Receive()); FAILED(result)) {
        return result;
    }
    // The slot is the one setting read back here; identity, names and PDO group in the module stay
    // as they are.
    ULONG slot = 0;
    // Any result but S_OK skips the setter, so the starting 0 never replaces the module's slot by
    // itself.
    if (bag->GetUInt32(kSlotKey, &slot) == S_OK) {
        // The bag holds 32 bits and the module takes 16: a stored 3 stays 3, while 65537 would
        // keep its low 16 bits and become 1.
        module->SetSlot(static_cast<std::uint16_t>(slot));
    }
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
