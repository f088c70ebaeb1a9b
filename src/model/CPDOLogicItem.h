#pragma once

#include "model/CCommonLogicItem.h"
#include "model/ProfileObjects.h"
#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

class CPDOCollectionLogicItem;

// The sync-manager index of a PDO that is not assigned (not selected).
inline constexpr std::uint8_t UnassignedSyncManager = 255;

// The lists of a profile's PDO section.
enum PDOListKind : std::uint32_t {
    TxPDOList = 0,
    RxPDOList = 1,
};

// What the last selection change did to a PDO; the provider binds project PDO items for newly
// assigned PDOs, re-synchronises newly unassigned ones, and clears the marks.
enum PDOChangeMark : std::uint32_t {
    PDOUnchanged = 0,
    PDONewlyAssigned = 1,
    PDONewlyUnassigned = 2,
};

// One process data object of a slave or module, as entry listIndex of list listKind of the
// profile's PDO section describes it; its children are its I/O entries in profile order. It is
// selected exactly when its sync-manager index is below 255. Apart from the name, the
// assignment and the depend flags it reads its fields from the profile object on every question.
class CPDOLogicItem : public CCommonLogicItem {
public:
    // Builds the entries, then takes the name, the default assignment and the depend flags from
    // the profile object and is placed at the end of collection's children. A failing status
    // (the entries could not be built, or the object, its name or its assignment could not be
    // read) leaves it unplaced for the creator to delete.
    CPDOLogicItem(std::uint32_t listIndex, std::uint32_t listKind, CPDOCollectionLogicItem* collection);
    ~CPDOLogicItem() override;

    // Folds in each I/O entry in order: 0, or the first failing fold's code.
    std::int32_t AddToChecksum(ChecksumState& state) override;
    std::int32_t Initialize() override;
    void StoreProperties() override;
    // "ECATPDO".
    qx::kfe::StringBase<wchar_t> GetTypeName() const override;
    void RegisterPropertyKeys() override;

    // The PDO's profile object: 0, or the failure of the collection's section or of its entry.
    std::int32_t GetProfileObject(UniqueProfileObject& object) const;

    // Read from the profile object; 0 or false when it cannot be had.
    std::uint16_t GetPDOIndex() const;
    bool IsTxPDO() const;
    bool IsFixed() const;
    bool IsAssignmentFixed() const;
    std::uint32_t GetEntryCount() const;

    // Deselecting takes the PDO off its sync manager (mark 2 when it was assigned). Selecting
    // assigns it to the first sync manager of the slave's profile of type 2 (a TxPDO) or 3 (an
    // RxPDO), or to none (255) when the slave has no such sync manager or there is no slave
    // above; mark 1 when it was not assigned. 0, or 0x80054400 with nothing changed when the
    // assignment is fixed.
    std::int32_t Select(bool select);

    // The sync manager that the profile assigns the PDO to by default (255 for none), as the PDO
    // takes it when built: 0, or the failure of the profile object or of its property (out then
    // unchanged).
    std::int32_t ReadDefaultSyncManager(std::uint8_t& syncManager) const;
    // Takes syncManager as the assignment, fixed or not; the mark says 1 when the PDO was not
    // assigned and now is, 2 for the reverse, else 0.
    void Reassign(std::uint8_t syncManager) noexcept;

    // Builds an I/O entry for every entry of the profile object that can be had: 0, the failure
    // of the profile object, or 0x80054483 when an entry's construction failed (it is deleted).
    // An entry that does not place itself is deleted and passed over.
    std::int32_t CreateIOItems();

    std::uint8_t GetSyncManagerIndex() const noexcept { return syncManagerIndex_; }
    void SetSyncManagerIndex(std::uint8_t index) noexcept { syncManagerIndex_ = index; }
    bool IsAssigned() const noexcept { return syncManagerIndex_ != UnassignedSyncManager; }
    std::uint32_t GetChangeMark() const noexcept { return changeMark_; }
    void SetChangeMark(std::uint32_t mark) noexcept { changeMark_ = mark; }
    bool DependsOnSlot() const noexcept { return dependsOnSlot_; }
    bool DependsOnSlotGroup() const noexcept { return dependsOnSlotGroup_; }
    std::uint32_t GetListIndex() const noexcept { return listIndex_; }
    std::uint32_t GetListKind() const noexcept { return listKind_; }

    // The collection above; null for a PDO that is not under one.
    CPDOCollectionLogicItem* GetCollection() const noexcept;

private:
    std::uint8_t syncManagerIndex_ = UnassignedSyncManager;
    bool dependsOnSlot_ = false;
    bool dependsOnSlotGroup_ = false;
    std::uint32_t changeMark_ = PDOUnchanged;
    std::uint32_t listIndex_;
    std::uint32_t listKind_;
};

} // namespace qx::ecat::configurator::logic
