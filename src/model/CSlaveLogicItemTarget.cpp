// The slave's questions to the live target through the EtherCAT server: its modules, the
// expansion chassis' factory state and PDO records, and the slave itself.
#include "model/CSlaveLogicItem.h"

#include "model/ChassisPDOUpload.h"
#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "model/RecordBuffer.h"
#include "model/SearchName.h"

#include <algorithm>
#include <new>

namespace qx::ecat::configurator::logic {

namespace {

// The most modules the detection is asked for in one call.
constexpr std::uint32_t kMostDetectedModules = 256;
// The chassis slot that the factory's configuration leaves empty.
constexpr std::uint16_t kFactorySlot = 9;

// A property of a server slave: 0 with value set, or the server's failure with value unchanged.
std::int32_t GetServerSlaveProperty(ECATServerHandle server, std::uint32_t slaveId, std::uint32_t propertyId,
                                    std::uint32_t& value) {
    // The record carries a value tag into the call and the value out of it, so the tag must be set
    // beforehand.
    PropertyValueRecord record{};
    record.tag = kQeValueTagU32;
    const std::int32_t result = remote_qeSlave_GetProperty(server, slaveId, propertyId, &record);
    if (result == LogicOk) {
        value = record.value;
    }
    return result;
}

} // namespace

// Asks the parent device for its server id; the calls below that address a slave by master and
// position start here. Without a parent masterId is not even reset, so it may be used only after
// LogicOk.
std::int32_t CSlaveLogicItem::FindMasterOnTarget(std::uint32_t& masterId) {
    CDeviceLogicItem* const parent = GetDeviceParent();
    if (parent == nullptr) {
        return LogicNotAvailable;
    }
    masterId = 0;
    return parent->FindOnTarget(masterId);
}

// The two lists run in parallel: slots[i] belongs to records[i]. Both are empty after any failure,
// and also after success on a slave that is not modular.
std::int32_t CSlaveLogicItem::DetectModules(bool fpgaMode, std::vector<DetectedModuleRecord>& records,
                                            std::vector<std::uint16_t>& slots) {
    records.clear();
    slots.clear();
    try {
        if (!IsModularDevice()) {
            return LogicOk;
        }
        std::uint32_t masterId = 0;
        std::int32_t result = FindMasterOnTarget(masterId);
        if (result != LogicOk) {
            return result;
        }
        // The server fills local buffers, and the caller's lists are exchanged for them only once
        // the call has succeeded.
        std::vector<DetectedModuleRecord> found = MakeRecordBuffer<DetectedModuleRecord>(kMostDetectedModules);
        std::vector<std::uint16_t> foundSlots = MakeRecordBuffer<std::uint16_t>(kMostDetectedModules);
        std::uint32_t count = 0;
        // Both detection functions take the same arguments, so the mode merely selects which one
        // is called.
        const auto detect = fpgaMode ? remote_qeMaster_DetectSlaveModulesInFPGAMode : remote_qeMaster_DetectSlaveModules;
        result = detect(GetSession(), masterId, identity_.positionAddress, kMostDetectedModules, &profileRecord_,
                        &count, found.data(), foundSlots.data());
        if (result != LogicOk) {
            return result;
        }
        // The server's count is only believed as far as the room it was given.
        count = std::min(count, kMostDetectedModules);
        // Cuts the buffers from 256 entries down to the detected ones; with three modules found,
        // three remain in each list.
        found.resize(count);
        foundSlots.resize(count);
        records.swap(found);
        slots.swap(foundSlots);
        return LogicOk;
    } catch (const std::bad_alloc&) {
        records.clear();
        slots.clear();
        return LogicOutOfMemory;
    }
}

// Answers false for every kind of failure too, so false does not prove that the module is absent.
bool CSlaveLogicItem::IsModuleOnTarget(const CModuleLogicItem& module) {
    try {
        std::uint32_t masterId = 0;
        if (FindMasterOnTarget(masterId) < 0) {
            return false;
        }
        // The normal detection mode, whatever mode the chassis runs in.
        std::uint32_t count = 0;
        // The first call offers no room and asks just for the count; the second fills buffers of
        // that size.
        if (remote_qeMaster_DetectSlaveModules(GetSession(), masterId, identity_.positionAddress, 0, &profileRecord_,
                                               &count, nullptr, nullptr) != LogicOk ||
            count == 0) {
            return false;
        }
        std::vector<DetectedModuleRecord> records = MakeRecordBuffer<DetectedModuleRecord>(count);
        std::vector<std::uint16_t> slots = MakeRecordBuffer<std::uint16_t>(count);
        const std::uint32_t capacity = count;
        if (remote_qeMaster_DetectSlaveModules(GetSession(), masterId, identity_.positionAddress, capacity,
                                               &profileRecord_, &count, records.data(), slots.data()) != LogicOk) {
            return false;
        }
        // The number of modules can change between the two calls. If the first reports 3 and the
        // second 4, only the 3 entries that had room are read; if the second reports 2, only 2
        // are.
        const std::uint32_t listed = std::min(count, capacity);
        const ModuleIdentity& identity = module.GetIdentity();
        for (std::uint32_t index = 0; index < listed; ++index) {
            if (slots[index] == module.GetSlot()) {
                // The first entry with the module's slot decides the answer. The revision number
                // is not compared, so a module of another revision still counts as present.
                return records[index].vendorId == identity.vendorId &&
                       records[index].productCode == identity.productCode;
            }
        }
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Leaves fresh as the caller set it when the slave is not a chassis or the detection fails, so the
// caller has to initialize it.
std::int32_t CSlaveLogicItem::IsFactoryFresh(bool& fresh) {
    if (!IsChassis()) {
        return LogicOk;
    }
    std::vector<DetectedModuleRecord> records;
    std::vector<std::uint16_t> slots;
    const std::int32_t result = DetectModules(false, records, slots);
    if (result != LogicOk) {
        return result;
    }
    // Slots 1 and 2 in use give true, slots 1 and 9 give false; an empty list also gives true.
    fresh = std::find(slots.begin(), slots.end(), kFactorySlot) == slots.end();
    return LogicOk;
}

std::int32_t CSlaveLogicItem::UploadChassisPDOs() {
    // Earlier records are dropped before anything can fail, so a refused or failed request does
    // not leave records of a previous upload behind.
    chassisPDOs_.clear();
    if (!IsChassis()) {
        return LogicOk;
    }
    try {
        std::uint32_t masterId = 0;
        const std::int32_t result = FindMasterOnTarget(masterId);
        if (result != LogicOk) {
            return result;
        }
        return UploadChassisPDORecords(GetSession(), masterId, identity_.positionAddress, profileRecord_,
                                       chassisPDOs_);
    } catch (const std::bad_alloc&) {
        return LogicOutOfMemory;
    }
}

// Returns a copy, which a later upload does not change.
std::vector<ChassisPDORecord> CSlaveLogicItem::GetChassisPDOs() const {
    return chassisPDOs_;
}

// The result is LogicOk even without a master; the answer is in exists, which is then false.
std::int32_t CSlaveLogicItem::ExistsOnTarget(bool& exists) {
    exists = false;
    if (CMasterLogicItem* const master = GetMaster()) {
        exists = master->IsSlaveAtPositionOnTarget(*this);
    }
    return LogicOk;
}

// Finds the slave by identity, not by position: the server's added slaves are listed and compared
// by vendor, product, revision and serial number. The id is written only on a match, the first
// match wins, and LogicInvalidArgument means that none was found.
std::int32_t CSlaveLogicItem::FindOnTarget(std::uint32_t& id) {
    try {
        if (!IsProfileAvailable()) {
            return LogicNotAvailable;
        }
        std::uint32_t masterId = 0;
        std::int32_t result = FindMasterOnTarget(masterId);
        if (result != LogicOk) {
            return result;
        }
        const ECATServerHandle server = GetSession();
        std::uint32_t count = 0;
        // Asks for the count alone, with no room for ids; the second call below fetches the ids
        // themselves.
        result = remote_qeMaster_EnumAddedSlaves(server, masterId, 0, nullptr, &count);
        if (result != LogicOk) {
            return result;
        }
        std::vector<std::uint32_t> ids = MakeRecordBuffer<std::uint32_t>(count);
        const std::uint32_t capacity = count;
        result = remote_qeMaster_EnumAddedSlaves(server, masterId, capacity, ids.data(), &count);
        // A list that could not be read is not searched: its ids would all be 0.
        if (result != LogicOk) {
            return result;
        }
        // The list may have grown or shrunk since the first call, so neither the buffer's size nor
        // the reported count is exceeded.
        const std::uint32_t listed = std::min(count, capacity);
        const std::uint32_t wanted[] = {identity_.vendorId, identity_.productCode, identity_.revisionNumber,
                                        identity_.serialNumber};
        // Must stay in the same order as the wanted values, because both arrays are read with one
        // index.
        const std::uint32_t properties[] = {kQeSlavePropertyVendorId, kQeSlavePropertyProductCode,
                                            kQeSlavePropertyRevisionNumber, kQeSlavePropertySerialNumber};
        for (std::uint32_t index = 0; index < listed; ++index) {
            bool matches = true;
            // Ends at the first field that differs, which spares further requests to the server
            // for that slave.
            for (std::size_t field = 0; field < 4 && matches; ++field) {
                // Only an answer counts: a slave whose serial number cannot be read has none.
                std::uint32_t value = 0;
                matches = GetServerSlaveProperty(server, ids[index], properties[field], value) == LogicOk &&
                          value == wanted[field];
            }
            if (matches) {
                id = ids[index];
                return LogicOk;
            }
        }
        return LogicInvalidArgument;
    } catch (const std::bad_alloc&) {
        return LogicOutOfMemory;
    }
}

// Looks the slave up by its master's name and its own, then confirms the position address. The
// search writes id before that confirmation, so id is valid only together with LogicOk.
std::int32_t CSlaveLogicItem::SearchOnTargetByName(std::uint32_t& id) {
    try {
        CMasterLogicItem* const master = GetMaster();
        if (!IsProfileAvailable() || master == nullptr) {
            return LogicNotAvailable;
        }
        // The adapter check belongs to the target, which is expected to be the master's parent; a
        // master placed elsewhere gives LogicNotAvailable.
        auto* const target = dynamic_cast<CTargetLogicItem*>(master->GetParent());
        if (target == nullptr) {
            return LogicNotAvailable;
        }
        bool present = false;
        std::int32_t result = target->IsAdapterPresent(master->GetAdapterIndex(), present);
        if (result != LogicOk) {
            return result;
        }
        // With the master's adapter absent the search is not attempted, and the answer is the same
        // as for a wrong position.
        if (!present) {
            return LogicInvalidArgument;
        }
        SearchNameRecord names{};
        // The size of each field goes along with it, so the writer knows how much room the fixed
        // record offers.
        WriteSearchName(master->GetName(), names.masterName, sizeof(names.masterName));
        WriteSearchName(GetName(), names.slaveName, sizeof(names.slaveName));
        const ECATServerHandle server = GetSession();
        result = remote_qeDriver_SearchSlave(server, &names, &id);
        if (result != LogicOk) {
            return result;
        }
        std::uint32_t position = 0;
        result = GetServerSlaveProperty(server, id, kQeSlavePropertyPositionAddress, position);
        if (result != LogicOk) {
            return result;
        }
        // A slave found under the right names but at another position does not count as this one.
        return position == identity_.positionAddress ? LogicOk : LogicInvalidArgument;
    } catch (const std::bad_alloc&) {
        return LogicOutOfMemory;
    }
}

} // namespace qx::ecat::configurator::logic
