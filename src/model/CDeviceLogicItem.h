#pragma once

#include "model/CCommonLogicItem.h"
#include "model/DiffRow.h"
#include "model/LogicResult.h"
#include "qx/kfe/StringBase.h"

#include <cstdint>
#include <new>

namespace qx::ecat::configurator::logic {

class CPDOCollectionLogicItem;
class CSDOCollectionLogicItem;

// The base of the items that stand for hardware: the real-time target, its masters, their
// slaves and the slaves' modules. Most answers come from up the parent chain, so that every item
// below a target reaches the target's connection to the EtherCAT server and its scan period.
//
// The device parent of an item is its parent when that is a device item; forwarding stops at
// the first parent that is not one, so an item not (yet) below a target answers 0, false or
// the empty text.
class CDeviceLogicItem : public CCommonLogicItem {
public:
    // Further virtual operations, in slot order after the common ones, with the base behaviour.

    // The text stored beside a deployed document and compared by deployment. Base: empty.
    virtual qx::kfe::StringBase<wchar_t> GetChecksumText();
    // Whether other (an item of the same class, the one deployed) differs from this item, with
    // one row per difference. Base: true, rows untouched (nothing can be compared).
    virtual bool Diff(CDeviceLogicItem& other, DiffRows& rows);
    // The device parent's stack id; empty without one.
    virtual qx::kfe::StringBase<wchar_t> GetStackID() const;
    // The stack id, "|", then the path.
    virtual qx::kfe::StringBase<wchar_t> GetIdentityBlob() const;
    // The target's EtherCAT server handle, without a probe; 0 without device parent.
    virtual std::uint32_t GetSession() const;
    // Whether the target's connection is alive (the target probes it); false without device
    // parent.
    virtual bool IsConnected();
    // The look-ups on the live target. Base: 0x80054400, nothing written.
    virtual std::int32_t ExistsOnTarget(bool& exists);
    virtual std::int32_t FindOnTarget(std::uint32_t& id);
    virtual std::int32_t SearchOnTargetByName(std::uint32_t& id);
    // What tells the device apart on its bus ("ID:1", "Address 3" ...). Base: empty.
    virtual qx::kfe::StringBase<wchar_t> GetIdentityLabel() const;
    // The text that tells siblings apart in file names and deployment keys. Base: the name.
    virtual qx::kfe::StringBase<wchar_t> GetKeyText() const;
    // The target's I/O scan period; 0 without device parent.
    virtual std::uint32_t GetScanPeriod() const;

    // Folds in the name.
    std::int32_t AddToChecksum(ChecksumState& state) override;

    // The name, " (", the identity label and ")".
    qx::kfe::StringBase<wchar_t> GetDisplayName() const;

    // The parent when it is a device item; null otherwise.
    CDeviceLogicItem* GetDeviceParent() const noexcept;

    // The first collection of that class (slaves and modules own one of each); null when
    // there is none.
    CPDOCollectionLogicItem* GetPDOCollection() const noexcept;
    CSDOCollectionLogicItem* GetSDOCollection() const noexcept;

protected:
    // Only built as the base of the device classes.
    CDeviceLogicItem() = default;

    // Initialize of a device built from its device profile: a failing status is answered at
    // once; otherwise the collections are deleted (those of an old identity would answer for a
    // profile the device no longer has) and rebuild's answer is returned, 0x80054401 when
    // memory runs out.
    template <typename Rebuild>
    std::int32_t RebuildFromProfile(Rebuild rebuild) {
        if (GetStatus() != LogicOk) {
            return GetStatus();
        }
        DeleteAllCollections();
        try {
            return rebuild();
        } catch (const std::bad_alloc&) {
            return LogicOutOfMemory;
        }
    }
    // The first step of Initialize for an item its parent names: the name, or defaultName when it
    // is empty, made unique among the siblings (SetNameUnique); then, unless the status failed,
    // RegisterPropertyKeys.
    void SetUniqueNameAndRegisterKeys(const wchar_t* defaultName);
    // Builds the PDO collection, then the SDO collection, from the profile and takes each: 0, or
    // 0x80054483 when one is left with a negative status (that one is deleted, one taken before
    // stays). Throws std::bad_alloc.
    std::int32_t AddProfileCollections();
};

} // namespace qx::ecat::configurator::logic
