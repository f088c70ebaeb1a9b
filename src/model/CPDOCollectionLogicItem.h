#pragma once

#include "model/CCommonLogicItem.h"
#include "model/ProfileObjects.h"
#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

class CPDOLogicItem;

// The PDOs of a slave or module as its device profile lists them: the TxPDO list first, then the
// RxPDO list, each in profile order. It sits in its owner's collections, never among the
// children, and has no type name, so its PDOs appear directly under the owner's Item element.
// The selection (which PDOs are assigned to a sync manager) persists as a text of PDO indices.
class CPDOCollectionLogicItem : public CCommonLogicItem {
public:
    // Placed under owner (a slave or module) without entering its children; the status is the
    // answer of BuildPDOs(true, true). The owner appends the collection to its collections, or
    // deletes it when the status is negative.
    explicit CPDOCollectionLogicItem(CCommonLogicItem* owner);
    ~CPDOCollectionLogicItem() override;

    // Folds in each PDO in order, then the selection text: 0, or the first failing fold's code.
    std::int32_t AddToChecksum(ChecksumState& state) override;
    // The owner's path (the collection adds no component); empty without owner.
    qx::kfe::StringBase<wchar_t> GetPath() const override;

    // The PDO section of the owner's device profile: 0, or the failure of finding the profile
    // or the section.
    std::int32_t GetPDOSection(UniqueProfileSection& section) const;

    // Appends a PDO for every entry of the TxPDO list (when tx) and the RxPDO list (when rx)
    // that can be had and is not excluded: 0, the failure of the section, or 0x80054483 when a
    // PDO's construction failed (it is deleted; the PDOs built before stay).
    std::int32_t BuildPDOs(bool tx, bool rx);
    // Deletes the PDOs of the given directions and builds them again from the profile, after
    // the remaining ones: the answer of BuildPDOs.
    std::int32_t RebuildPDOs(bool tx, bool rx);

    // The PDO index of every assigned PDO in children order, each followed by ":" ("5632:6656:");
    // empty when none is assigned.
    qx::kfe::StringBase<wchar_t> GetSelectedPDOIndexText() const;
    // Unassigns every PDO whose assignment can change, then selects the first PDO with the index
    // of each part of text before a ":" (text after the last ":" is ignored; a part that names no
    // PDO is passed over). Keeps text as the selection text: 0.
    std::int32_t SelectPDOs(const qx::kfe::StringBase<wchar_t>& text);
    // Returns the PDOs of the chosen directions (inputs: the TxPDOs, outputs: the RxPDOs) whose
    // assignment can change to the sync managers that the profile assigns them by default, and
    // marks what changed as SelectPDOs does; the selection text stays. 0, or the failure of
    // reading a default, with nothing changed.
    std::int32_t ApplySelection(bool inputs, bool outputs);
    // Clears the change marks of the PDOs of the given directions, once their project items have
    // followed the change.
    void ClearChangeMarks(bool tx, bool rx);
    // The last text given to SelectPDOs.
    qx::kfe::StringBase<wchar_t> GetSelectionText() const;

    // The I/O entries of the assigned PDOs before pdo (children order) whose direction is pdo's.
    std::uint32_t CountEarlierEntries(const CPDOLogicItem& pdo) const;

    // The PDO child at index; null when index is not below the child count or the child is no
    // PDO.
    CPDOLogicItem* GetPDOAt(std::uint32_t index) const noexcept;

    // The profile record of the slave whose sync managers the PDOs are assigned to: the owner's
    // for a slave's collection, the owner's parent's for a module's. Null when no slave is above
    // (a module built alone to read a deployed document).
    const SlaveProfileRecord* GetSlaveProfileRecord() const noexcept;

private:
    qx::kfe::StringBase<wchar_t> selectionText_;
};

} // namespace qx::ecat::configurator::logic
