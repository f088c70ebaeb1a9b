// The slaves' part of the project load: a slave logic item from its item's identity keys, its
// settings from the item's keys, and the watchdog and SYNC1 keys that older projects lack written
// back, so that the project holds what the slave uses.

#include "provider/COVProvider.h"

#include "model/CMasterLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "provider/IOVariableLinks.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"
#include "provider/SlaveSettingsLoad.h"

#include <host/Project.h>

#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

using logic::CCommonLogicItem;
using logic::CMasterLogicItem;
using logic::CSlaveLogicItem;

constexpr HRESULT kConstructionFailed = logic::LogicCreationFailed;
constexpr LONG kPersist = 1;
const wchar_t kSync1ShiftKey[] = L"ECAT.Slave.Sync1Shift";

bool IsModuleTypeOf(const GUID& type) noexcept {
    return IsECATModuleType(&type) || IsBrevModulePeekType(&type);
}

bool IsEbusSlaveTypeOf(const GUID& type) noexcept {
    return IsECATEbusSlaveType(&type);
}

bool Lacks(IovProjectPropertyBag& bag, const wchar_t* key) noexcept {
    return bag.HasProperty(key) != S_OK;
}

// The identity record of the item's keys; a key that does not read leaves its field 0.
SlaveInfo ReadIdentity(IovProjectPropertyBag& bag) {
    ULONG vendorId = 0;
    ULONG productCode = 0;
    ULONG revision = 0;
    ULONG serial = 0;
    ULONG position = 0;
    bag.GetUInt32(L"ECAT.Slave.VendorID", &vendorId);
    bag.GetUInt32(L"ECAT.Slave.ProductCode", &productCode);
    bag.GetUInt32(L"ECAT.Slave.RevisionNo", &revision);
    bag.GetUInt32(L"ECAT.Slave.SerialNo", &serial);
    bag.GetUInt32(L"ECAT.Slave.PositionAddress", &position);
    qx::kfe::StringBase<wchar_t> typeName;
    GetPropertyString(&bag, L"ECAT.Slave.Type", typeName);
    return logic::MakeSlaveInfo(vendorId, productCode, revision, serial, typeName,
                                static_cast<std::uint16_t>(position & 0xFFFF));
}

// The slave that a second load finds through the item's link, when it still stands under the
// parent being loaded; else null, and the load builds a new one.
CSlaveLogicItem* ReusableSlave(IovProjectPropertyBag& bag, const CCommonLogicItem& parent) noexcept {
    CSlaveLogicItem* const linked = LinkedLogicItem<CSlaveLogicItem>(bag);
    if (linked == nullptr || linked->GetParent() != &parent || parent.IndexOfChild(linked) < 0) {
        return nullptr;
    }
    return linked;
}

} // namespace

HRESULT COVProvider::LoadSlaveItem(IovProjectItem* item, IovProjectPropertyBag& bag, const QXIM& identity,
                                   const GUID& type, CCommonLogicItem* parent) {
    CMasterLogicItem* const master = dynamic_cast<CMasterLogicItem*>(parent);
    if (master == nullptr) {
        // Only the master's list owns a slave: one built without it would belong to nothing.
        return kConstructionFailed;
    }
    // A second load reads the properties again into the slave that bound item objects still
    // hold, instead of building a second one that would take the same position.
    CSlaveLogicItem* slave = ReusableSlave(bag, *master);
    const bool built = slave == nullptr;
    if (built) {
        qx::kfe::StringBase<wchar_t> name;
        GetPropertyString(&bag, L"ECAT.Name", name);
        auto made = std::make_unique<CSlaveLogicItem>(ReadIdentity(bag), master, name);
        if (made->GetStatus() < 0) {
            logic::DeleteFromModel(made.release());
            return kConstructionFailed;
        }
        // The master lists it from its construction on.
        slave = made.release();
    }
    const HRESULT settings = LoadSlaveSettings(item, slave);
    if (settings != S_OK) {
        if (built) {
            // No item will ever name it: it must not keep its position under the master.
            logic::DeleteFromModel(slave);
        }
        return settings;
    }
    const HRESULT linked = LinkLogicItem(bag, slave);
    if (FAILED(linked)) {
        if (built) {
            logic::DeleteFromModel(slave);
        }
        return linked;
    }
    bag.SetInt32(L"QX.SortType", 1, kPersist);
    slave->SetHostItemId(identity.id);
    WriteBackWatchdogSettings(slave, &bag);
    if (Lacks(bag, kSync1ShiftKey)) {
        bag.SetUInt32(kSync1ShiftKey, slave->Settings().sync1Shift, kPersist);
    }
    // Without the link, a later change of the PDO choice could not find the saved variables to
    // remove them.
    LinkSavedIOVariableItems(*item, *slave);
    if (IsECATEnetSlaveType(&type)) {
        // E-bus slaves hang below their head in the project but are the master's in the model.
        const HRESULT ebus = LoadChildrenOfType(item, IsEbusSlaveTypeOf, kEbusSlaveType, master);
        if (ebus != S_OK) {
            return ebus;
        }
    }
    return LoadChildrenOfType(item, IsModuleTypeOf, kModuleType, slave);
}

void COVProvider::WriteBackWatchdogSettings(CSlaveLogicItem* slave, IovProjectPropertyBag* bag) noexcept {
    if (slave == nullptr || bag == nullptr) {
        return;
    }
    const logic::SlaveSettings& settings = slave->Settings();
    if (Lacks(*bag, L"ECAT.Slave.WatchdogDivider")) {
        bag->SetUInt32(L"ECAT.Slave.WatchdogDivider", settings.watchdogDivider, kPersist);
    }
    if (Lacks(*bag, L"ECAT.Slave.SMWatchdogTimeoutByInc")) {
        bag->SetUInt32(L"ECAT.Slave.SMWatchdogTimeoutByInc", settings.smWatchdogTimeoutByInc, kPersist);
    }
    if (Lacks(*bag, L"ECAT.Slave.PDIWatchdogTimeoutByInc")) {
        bag->SetUInt32(L"ECAT.Slave.PDIWatchdogTimeoutByInc", settings.pdiWatchdogTimeoutByInc, kPersist);
    }
    if (Lacks(*bag, L"ECAT.Slave.IsWatchdogTimeoutByScan")) {
        bag->SetBool(L"ECAT.Slave.IsWatchdogTimeoutByScan", settings.watchdogTimeoutByScan ? TRUE : FALSE,
                     kPersist);
    }
}

} // namespace qx::ecat::configurator::ov
