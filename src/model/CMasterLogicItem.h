#pragma once

#include "model/CDeviceLogicItem.h"
#include "qx/kfe/StringBase.h"

#include <ddm/DeviceDescriptionManager.h>
#include <rpc/EcatRpcClient.h>

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::logic {

class CSlaveLogicItem;
class CTargetLogicItem;

// The adapter index of a master configured without hardware.
inline constexpr std::uint32_t OfflineAdapterIndex = 256;

// One EtherCAT master of a real-time target: the Ethernet adapter (by its index on the target)
// that drives one segment, with the master's timing settings. Its parent is the target, its
// children are the slaves of the segment. The server handle, connection state, scan period and
// stack id come from the target through the device forwarding.
class CMasterLogicItem : public CDeviceLogicItem {
public:
    // Adapter indices 0 to 255 name an adapter of the target; OfflineAdapterIndex a master
    // without hardware. An empty name becomes "EtherCAT Master"; a name a sibling holds gets 2,
    // 3, ... appended. Placed at the end of parent's children when the status is 0.
    CMasterLogicItem(std::uint32_t adapterIndex, CCommonLogicItem* parent, const qx::kfe::StringBase<wchar_t>& name);
    ~CMasterLogicItem() override;

    // The adapter index.
    std::uint32_t GetSortKey() const override;
    // The adapter index, user shift (as an unsigned number), cyclic percentage, comments and
    // "1"/"0" for LRW as one text, then the name: 0, or the first failing fold's code.
    std::int32_t AddToChecksum(ChecksumState& state) override;
    std::int32_t Initialize() override;
    // "EtherCAT Master".
    qx::kfe::StringBase<wchar_t> GetDefaultName() const override;
    void StoreProperties() override;
    // "ECATMaster".
    qx::kfe::StringBase<wchar_t> GetTypeName() const override;
    void RegisterPropertyKeys() override;
    // Reads the five settings, then renames the item to "ECAT.Name": 0. A text that does not
    // convert throws qx::kfe::exception::UnableToConvert and leaves every field as it was.
    std::int32_t LoadProperties() override;

    // The decimal checksum of the master alone (its slaves are not folded in).
    qx::kfe::StringBase<wchar_t> GetChecksumText() override;
    // Clears rows and adds one per setting that differs from other's, in a fixed order (the
    // adapter index is not compared): whether any row was added. An other that is no master
    // cannot be compared: true, rows untouched.
    bool Diff(CDeviceLogicItem& other, DiffRows& rows) override;
    // exists = the target has the master's adapter; 0 even when the target cannot be asked
    // (exists then stays false). An offline master never contacts the server.
    std::int32_t ExistsOnTarget(bool& exists) override;
    // The id of the server's master on this master's adapter: 0 with id set; 0x80054402 when
    // the adapter or such a master is missing (id unchanged); failures of the server passed on.
    std::int32_t FindOnTarget(std::uint32_t& id) override;
    // The id of the server's master with this master's name (cut to 255 UTF-8 bytes at a
    // character boundary): 0 when it runs on this master's adapter, 0x80054402 when it runs on
    // another one or the adapter is missing; failures of the server passed on.
    std::int32_t SearchOnTargetByName(std::uint32_t& id) override;
    // "Offline Adapter" for the offline adapter, else "ID:" and the adapter index.
    qx::kfe::StringBase<wchar_t> GetIdentityLabel() const override;
    // The decimal adapter index.
    qx::kfe::StringBase<wchar_t> GetKeyText() const override;

    // Every look-up on the target answers 0x80054400 for a master that is not below a target.

    // The slave list of this master on the live target, record k for position k: the result of
    // the last list call, or the first failure (list then empty).
    std::int32_t EnumTargetSlaves(std::vector<SlaveIdRecord>& slaves);
    // The target's slave at the position has that vendor id and product code; false on any
    // failure.
    bool IsSlaveAtPositionOnTarget(std::uint16_t position, std::uint32_t vendorId, std::uint32_t productCode);
    // The target's slave at the slave's position has the slave's vendor id and product code.
    bool IsSlaveAtPositionOnTarget(const CSlaveLogicItem& slave);

    // The slaves, by their position addresses.

    // 0 with the first slave at the position in slave; 0x80054402 when none is there;
    // 0x80054549 for a null slave.
    std::int32_t FindSlaveByPosition(std::uint16_t position, CSlaveLogicItem** slave) const;
    bool IsPositionAddressUsed(std::uint16_t position) const;
    // 0 when no slave is at the record's position; for the first one there, 1 when its vendor
    // id, product code and revision are the record's, else 4.
    std::uint32_t MatchSlaveAtPosition(const SlaveInfo& identity) const;
    // The slave at the record's position when it has the record's vendor id, product code and
    // revision (0), 0x80054487 when another device holds the position; otherwise a new slave
    // there: 0, or 0x80054483 when its construction failed (it is deleted). slave may be null.
    std::int32_t CreateSlave(const SlaveInfo& identity, CSlaveLogicItem** slave);
    // The smallest node address from 4096 upward that no slave uses.
    std::uint16_t NextFreeNodeAddress() const;

    // Whether another master on the target uses this master's adapter as its redundancy
    // adapter: found, with adapterIndex = that master's own adapter; else found false and
    // adapterIndex this master's adapter. 0, or the failure of the master list.
    std::int32_t IsRedundantAdapterOfOtherMaster(bool& found, std::uint32_t& adapterIndex);

    // The settings.
    std::uint32_t GetAdapterIndex() const noexcept { return adapterIndex_; }
    void SetAdapterIndex(std::uint32_t adapterIndex) noexcept { adapterIndex_ = adapterIndex; }
    // Microseconds ("Additional Correction for Synchronized IO").
    std::int32_t GetUserShift() const noexcept { return userShift_; }
    void SetUserShift(std::int32_t userShift) noexcept { userShift_ = userShift; }
    // Percent of the bandwidth for cyclic data.
    std::uint32_t GetCyclicPercentage() const noexcept { return cyclicPercentage_; }
    void SetCyclicPercentage(std::uint32_t percentage) noexcept { cyclicPercentage_ = percentage; }
    qx::kfe::StringBase<wchar_t> GetComments() const;
    void SetComments(const qx::kfe::StringBase<wchar_t>& comments);
    bool IsLRWEnabled() const noexcept { return lrwEnabled_; }
    void SetLRWEnabled(bool enabled) noexcept { lrwEnabled_ = enabled; }

private:
    // The parent when it is a target; null otherwise.
    CTargetLogicItem* GetTarget() const noexcept;
    // The look-ups' common start: 0 when the target shows the master's adapter, 0x80054400
    // without a target, 0x80054402 when the adapter is not there, or the target's failure.
    std::int32_t CheckAdapterOnTarget() const;
    // A property of the server's master: the server's answer; value is written only when it
    // is 0.
    std::int32_t GetServerMasterProperty(std::uint32_t masterId, std::uint32_t propertyId,
                                         std::uint32_t& value) const;

    std::uint32_t adapterIndex_;
    std::int32_t userShift_ = 0;
    std::uint32_t cyclicPercentage_ = 40;
    qx::kfe::StringBase<wchar_t> comments_;
    bool lrwEnabled_ = true;
};

} // namespace qx::ecat::configurator::logic
