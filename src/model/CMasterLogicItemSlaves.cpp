// The master's slaves, by position address and node address.
#include "model/CMasterLogicItem.h"

#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "model/PlacedChild.h"

#include <bitset>
#include <memory>

namespace qx::ecat::configurator::logic {

namespace {

// MatchSlaveAtPosition returns these numbers as a plain integer, so callers depend on the values
// themselves.
enum SlaveMatch : std::uint32_t {
    SlavePositionEmpty = 0,
    SlaveMatches = 1,
    SlaveDiffers = 4,
};

// The position is not compared, as both callers have already found the slave by it. A different
// revision alone makes two devices differ.
bool SameDevice(const SlaveInfo& a, const SlaveInfo& b) noexcept {
    return a.vendorId == b.vendorId && a.productCode == b.productCode && a.revisionNumber == b.revisionNumber;
}

} // namespace

bool CMasterLogicItem::IsSlaveAtPositionOnTarget(const CSlaveLogicItem& slave) {
    const SlaveInfo& identity = slave.GetIdentity();
    return IsSlaveAtPositionOnTarget(identity.positionAddress, identity.vendorId, identity.productCode);
}

// Scans the children in order and stops at the first slave at the position; children of other
// types are skipped. When none matches, the caller's pointer keeps its old value, so it may be
// read only after a result of 0.
std::int32_t CMasterLogicItem::FindSlaveByPosition(std::uint16_t position, CSlaveLogicItem** slave) const {
    if (slave == nullptr) {
        return LogicNullPointer;
    }
    for (const auto& child : GetChildren()) {
        auto* const candidate = dynamic_cast<CSlaveLogicItem*>(child.get());
        if (candidate != nullptr && candidate->GetPositionAddress() == position) {
            *slave = candidate;
            return LogicOk;
        }
    }
    return LogicInvalidArgument;
}

bool CMasterLogicItem::IsPositionAddressUsed(std::uint16_t position) const {
    CSlaveLogicItem* slave = nullptr;
    return FindSlaveByPosition(position, &slave) == LogicOk;
}

std::uint32_t CMasterLogicItem::MatchSlaveAtPosition(const SlaveInfo& identity) const {
    CSlaveLogicItem* slave = nullptr;
    if (FindSlaveByPosition(identity.positionAddress, &slave) != LogicOk) {
        return SlavePositionEmpty;
    }
    return SameDevice(slave->GetIdentity(), identity) ? SlaveMatches : SlaveDiffers;
}

// Asking twice for the same device at the same position returns the existing slave, so the call
// can be repeated without making duplicates. A new slave is built only when the position is empty.
std::int32_t CMasterLogicItem::CreateSlave(const SlaveInfo& identity, CSlaveLogicItem** slave) {
    CSlaveLogicItem* existing = nullptr;
    if (FindSlaveByPosition(identity.positionAddress, &existing) == LogicOk) {
        if (!SameDevice(existing->GetIdentity(), identity)) {
            return LogicPlaceTaken;
        }
        if (slave != nullptr) {
            *slave = existing;
        }
        return LogicOk;
    }
    CSlaveLogicItem* created = nullptr;
    const std::int32_t result = CreatePlacedChild(*this, created, [&] {
        return std::make_unique<CSlaveLogicItem>(identity, this, qx::kfe::StringBase<wchar_t>());
    });
    // The caller's pointer is written only on success, because a slave whose construction failed
    // has been deleted.
    if (result == LogicOk && slave != nullptr) {
        *slave = created;
    }
    return result;
}

std::uint16_t CMasterLogicItem::NextFreeNodeAddress() const {
    // Asked once for every slave a load builds: a flag per address keeps it one pass over the
    // slaves without an allocation for each of them.
    std::bitset<0x10000> used;
    for (const auto& child : GetChildren()) {
        if (const auto* const slave = dynamic_cast<const CSlaveLogicItem*>(child.get())) {
            used.set(slave->Settings().nodeAddress);
        }
    }
    std::uint16_t address = FirstNodeAddress;
    // Address 0 doubles as the stop mark: after 65535 the 16-bit counter wraps to 0, so the loop
    // ends even when everything from 4096 up is taken, and 0 is returned. With 4096, 4097 and 4099
    // in use the answer is 4098.
    while (address != 0 && used.test(address)) {
        ++address;
    }
    return address;
}

} // namespace qx::ecat::configurator::logic
