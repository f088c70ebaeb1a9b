// The master's look-ups on the live target, through the target's EtherCAT server.
#include "model/CMasterLogicItem.h"

#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "model/RecordBuffer.h"
#include "model/SearchName.h"

#include <algorithm>

namespace qx::ecat::configurator::logic {

namespace {

// The most masters a target can run: one per adapter index.
constexpr std::uint32_t kMostMasters = 256;

} // namespace

// Gives null both without a parent and with a parent of another type, so callers test the result
// before using it.
CTargetLogicItem* CMasterLogicItem::GetTarget() const noexcept {
    return dynamic_cast<CTargetLogicItem*>(GetParent());
}

// Shared by the look-ups that read a master's adapter or redundancy adapter. On a failure value
// keeps what the caller put in, which is why callers must check the result before they compare the
// value.
std::int32_t CMasterLogicItem::GetServerMasterProperty(std::uint32_t masterId, std::uint32_t propertyId,
                                                       std::uint32_t& value) const {
    PropertyValueRecord record{};
    // The tag marks the record as holding an unsigned 32-bit value and has to be set before the
    // call.
    record.tag = kQeValueTagU32;
    const std::int32_t result = remote_qeMaster_GetProperty(GetSession(), masterId, propertyId, &record);
    if (result == LogicOk) {
        value = record.value;
    }
    return result;
}

// Keeps three outcomes apart: no target above this master, a target that failed to answer, and a
// target that answered but does not have the adapter.
std::int32_t CMasterLogicItem::CheckAdapterOnTarget() const {
    CTargetLogicItem* const target = GetTarget();
    if (target == nullptr) {
        return LogicNotAvailable;
    }
    bool present = false;
    const std::int32_t result = target->IsAdapterPresent(adapterIndex_, present);
    if (result != LogicOk) {
        return result;
    }
    return present ? LogicOk : LogicInvalidArgument;
}

std::int32_t CMasterLogicItem::ExistsOnTarget(bool& exists) {
    exists = false;
    CTargetLogicItem* const target = GetTarget();
    if (target != nullptr) {
        // A target that cannot be asked simply does not show the adapter.
        target->IsAdapterPresent(adapterIndex_, exists);
    }
    return LogicOk;
}

// Finds the server's master by adapter and not by name. The list is fetched in two calls, the
// first with no buffer to learn the count and the second to fill a buffer of that size; then each
// listed master is asked for its adapter index until one matches.
std::int32_t CMasterLogicItem::FindOnTarget(std::uint32_t& id) {
    std::int32_t result = CheckAdapterOnTarget();
    if (result != LogicOk) {
        return result;
    }
    std::uint32_t count = 0;
    result = remote_qeDriver_EnumMaster(GetSession(), 0, nullptr, &count);
    if (result != LogicOk) {
        return result;
    }
    std::vector<std::uint32_t> ids = MakeRecordBuffer<std::uint32_t>(count);
    // The second call overwrites count, so the buffer's size is kept apart. If the first call
    // reports 2 masters and the second 3, only the 2 ids that fit in the buffer are searched.
    const std::uint32_t capacity = count;
    result = remote_qeDriver_EnumMaster(GetSession(), capacity, ids.data(), &count);
    // A list that could not be read is not searched: its ids would all be 0.
    if (result < 0) {
        return result;
    }
    const std::uint32_t listed = std::min(count, capacity);
    for (std::uint32_t index = 0; index < listed; ++index) {
        std::uint32_t serverAdapterIndex = 0;
        // Only an answer counts: a master whose adapter cannot be read is not on adapter 0.
        if (GetServerMasterProperty(ids[index], kQeMasterPropertyAdapterIndex, serverAdapterIndex) == LogicOk &&
            serverAdapterIndex == adapterIndex_) {
            id = ids[index];
            return LogicOk;
        }
    }
    return LogicInvalidArgument;
}

// Searches by name first and then checks that the master found runs on this adapter, since a
// master of the same name may run on another one. The search is given id directly, so id is
// meaningful only when the result is 0.
std::int32_t CMasterLogicItem::SearchOnTargetByName(std::uint32_t& id) {
    std::int32_t result = CheckAdapterOnTarget();
    if (result != LogicOk) {
        return result;
    }
    SearchNameRecord names{};
    WriteSearchName(GetName(), names.masterName, sizeof(names.masterName));
    result = remote_qeDriver_SearchMaster(GetSession(), &names, &id);
    if (result != LogicOk) {
        return result;
    }
    std::uint32_t serverAdapterIndex = 0;
    result = GetServerMasterProperty(id, kQeMasterPropertyAdapterIndex, serverAdapterIndex);
    if (result != LogicOk) {
        return result;
    }
    return serverAdapterIndex == adapterIndex_ ? LogicOk : LogicInvalidArgument;
}

// Uses FindOnTarget to get the server's id, then the same two calls as there, one for the count
// and one for the records. The caller's list is cleared at the start and filled only at the end,
// so no failure in between leaves a partial list.
std::int32_t CMasterLogicItem::EnumTargetSlaves(std::vector<SlaveIdRecord>& slaves) {
    slaves.clear();
    std::uint32_t id = 0;
    std::int32_t result = FindOnTarget(id);
    if (result < 0) {
        return result;
    }
    std::uint32_t count = 0;
    result = remote_qeMaster_EnumSlaves(GetSession(), id, 0, nullptr, &count);
    if (result < 0) {
        return result;
    }
    std::vector<SlaveIdRecord> records = MakeRecordBuffer<SlaveIdRecord>(count);
    const std::uint32_t capacity = count;
    result = remote_qeMaster_EnumSlaves(GetSession(), id, capacity, records.data(), &count);
    if (result < 0) {
        return result;
    }
    // Trims the buffer when the second call delivers fewer records than the first announced, and
    // never grows it beyond the size the server was given.
    records.resize(std::min(count, capacity));
    slaves.swap(records);
    return result;
}

// Reads the whole slave list from the target on every call and uses the position as the index into
// it. Code that checks many positions does better to call EnumTargetSlaves once.
bool CMasterLogicItem::IsSlaveAtPositionOnTarget(std::uint16_t position, std::uint32_t vendorId,
                                                 std::uint32_t productCode) {
    std::vector<SlaveIdRecord> slaves;
    // The order of the two tests matters, because the size means something only after the list has
    // been read. A position equal to the size is already past the end.
    if (EnumTargetSlaves(slaves) < 0 || position >= slaves.size()) {
        return false;
    }
    return slaves[position].vendorId == vendorId && slaves[position].productCode == productCode;
}

// The two outputs are written only after the server's list has been read, so a failure leaves the
// caller's values as they were.
std::int32_t CMasterLogicItem::IsRedundantAdapterOfOtherMaster(bool& found, std::uint32_t& adapterIndex) {
    CTargetLogicItem* const target = GetTarget();
    if (target == nullptr) {
        return LogicNotAvailable;
    }
    // As every use of the server: a connection that broke is opened again first.
    std::int32_t result = target->Connect();
    if (result < 0) {
        return result;
    }
    // Room for the most masters a target can run makes a single call enough, without asking for
    // the count first.
    std::vector<std::uint32_t> ids = MakeRecordBuffer<std::uint32_t>(kMostMasters);
    std::uint32_t count = 0;
    result = remote_qeDriver_EnumMaster(GetSession(), kMostMasters, ids.data(), &count);
    if (result != LogicOk) {
        return result;
    }
    found = false;
    adapterIndex = adapterIndex_;
    const std::uint32_t listed = std::min(count, kMostMasters);
    for (std::uint32_t index = 0; index < listed; ++index) {
        std::uint32_t redundancyAdapter = 0;
        // A master whose redundancy adapter cannot be read is passed over, so one unreadable
        // master does not end the search.
        if (GetServerMasterProperty(ids[index], kQeMasterPropertyRedundancyAdapterIndex, redundancyAdapter) !=
                LogicOk ||
            redundancyAdapter != adapterIndex_) {
            continue;
        }
        std::uint32_t ownAdapter = 0;
        // A master that has this adapter as its own is not another master and does not count. For
        // adapter 2, a server master on adapter 0 with redundancy adapter 2 gives found true and
        // adapterIndex 0.
        if (GetServerMasterProperty(ids[index], kQeMasterPropertyAdapterIndex, ownAdapter) == LogicOk &&
            ownAdapter != adapterIndex_) {
            found = true;
            adapterIndex = ownAdapter;
            break;
        }
    }
    return LogicOk;
}

} // namespace qx::ecat::configurator::logic
