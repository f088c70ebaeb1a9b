/*
 * Rebuilds a master's children from a scan of its bus and gives each slave that stays a project
 * item. One loop takes a device from profile check to logic item, project item and modules, in
 * that order, since each step needs the one before it. Between devices, head, headIsEthernet and
 * noProfile carry over and decide where the next E-bus device goes or whether it is dropped. A
 * failure result of one device is noted and the loop goes on with the next.
 */
#include "discovery/DiscoveredSlaves.h"

#include "discovery/DiscoveredModules.h"
#include "discovery/ProjectItemsForLogicItems.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "model/CMasterLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "model/ModelDeviceManager.h"
#include "provider/ItemTypes.h"

#include <ddm/DeviceDescriptionManager.h>

#include <utility>
#include <vector>

namespace qx::ecat::configurator::ov {
namespace {

constexpr std::uint32_t kRetiredChassisProduct = 7321;

} // namespace

HRESULT DiscoverSlavesOfNewMaster(COVProvider* provider, logic::CMasterLogicItem* master) noexcept try {
    if (provider == nullptr || master == nullptr) {
        return E_POINTER;
    }
    QXIM masterRecord;
    masterRecord.id = master->GetHostItemId();
    QXIM head;
    // Whether head names an Ethernet slave's item: an E-bus device stands only under one.
    bool headIsEthernet = false;

    // The old children go before the bus is read, so a failed listing leaves the master without
    // slaves.
    master->DeleteAllChildren();
    std::vector<SlaveIdRecord> bus;
    const std::int32_t listed = master->EnumTargetSlaves(bus);
    if (listed != 0) {
        return listed;
    }
    bool answerForAll = false;
    bool goOn = false;
    bool noProfile = false;
    const bool several = bus.size() > 1;
    // The bus comes in as far as it can; what kept a device with a profile out is answered.
    HRESULT firstFailure = S_OK;
    // The first failure wins: with E_FAIL noted at device 2 and E_POINTER at device 5, the answer
    // is E_FAIL.
    const auto note = [&firstFailure](HRESULT result) {
        if (FAILED(result) && SUCCEEDED(firstFailure)) {
            firstFailure = result;
        }
    };
    for (std::size_t i = 0; i < bus.size(); ++i) {
        const SlaveIdRecord& found = bus[i];
        if (found.productCode == kRetiredChassisProduct) {
            continue;
        }
        SlaveInfo identity{};
        identity.vendorId = found.vendorId;
        identity.productCode = found.productCode;
        identity.revisionNumber = found.revisionNumber;
        identity.serialNumber = found.serialNumber;
        // The scan index is the position, skipped devices counted too: with a 7321 chassis at
        // index 0, the device after it gets position 1.
        identity.positionAddress = static_cast<std::uint16_t>(i);
        {
            logic::UniqueProfileObject profile;
            const std::int32_t looked = logic::FindSlaveProfile(identity, profile);
            if (looked != 0) {
                if (looked != kDDNotFound) {
                    note(looked);
                }
                // Stays set until a device that is not E-bus is made, so that E-bus devices behind
                // an unknown one are dropped instead of going under an earlier head.
                noProfile = true;
                continue;
            }
        }
        logic::CSlaveLogicItem* slave = nullptr;
        const std::int32_t made = master->CreateSlave(identity, &slave);
        if (made != 0 || slave == nullptr) {
            note(made != 0 ? made : logic::LogicCreationFailed);
            continue;
        }
        // Until Keep is called, leaving this round in any way, an exception included, takes the
        // slave out of the model again.
        NewLogicItemHolder holder(slave);
        const bool ebus = logic::IsEbusPhysics(slave->GetPhysicsType());
        if (ebus) {
            if (noProfile || !headIsEthernet) {
                continue;
            }
        } else {
            // Reset before the item is made: if that fails, headIsEthernet is still false and the
            // E-bus devices behind this one are dropped.
            head = masterRecord;
            noProfile = false;
            headIsEthernet = false;
        }
        const HRESULT added = AddDiscoveredSlaveItem(provider, slave, &head, &head);
        if (FAILED(added)) {
            note(added);
            continue;
        }
        // The project item stands now, so a failure with the modules is noted but leaves the slave
        // in place.
        holder.Keep();
        if (!ebus) {
            headIsEthernet = !slave->IsChassis();
        }
        note(DiscoverModulesOfNewSlave(provider, slave, several, &answerForAll, &goOn));
    }
    return firstFailure;
}
QX_CATCH_RETURN()

HRESULT AddDiscoveredSlaveItem(COVProvider* provider, logic::CSlaveLogicItem* slave, const QXIM* parent,
                               QXIM* head) noexcept try {
    if (provider == nullptr || slave == nullptr || parent == nullptr || head == nullptr) {
        return E_POINTER;
    }
    QXIM under(*parent);
    const qx::kfe::StringBase<wchar_t> name = slave->GetName();
    // E-bus is tested first, so it wins over IsChassis. The pointer chosen here is compared again
    // below to decide what head receives.
    const GUID* type = logic::IsEbusPhysics(slave->GetPhysicsType()) ? &kEbusSlaveType
                       : slave->IsChassis()                           ? &kBrevSlaveType
                                                                      : &kEnetSlaveType;
    QXIM created;
    CqxComPtr<IUnknown> item;
    const HRESULT added = AddItemForLogicItem(provider, slave, &under, type, name.c_str(), &created, item.Receive());
    if (SUCCEEDED(added)) {
        // Moved, not copied: once the item stands, nothing may fail and leave it to a logic item
        // that the caller deletes.
        *head = type == &kEnetSlaveType ? std::move(created) : std::move(under);
    }
    return added;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
