#pragma once

#include "model/CCommonLogicItem.h"
#include "model/ProfileObjects.h"
#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

class CPDOLogicItem;

// One process variable of a PDO, as the entry of the PDO's profile object describes it; the
// provider turns it into an I/O variable of the project and gives it that variable's name (the
// URL name). Its fields other than the depend flags are read from the profile object on every
// question, so nothing of the profile is copied.
class CIOLogicItem : public CCommonLogicItem {
public:
    // Entry number entryNumber of pdo's profile object. Placed under pdo when the profile gives
    // its name and both depend flags; an entry whose name cannot be read has a failing status,
    // and one whose depend flags cannot be read is not placed: the creator deletes either.
    CIOLogicItem(std::uint32_t entryNumber, CPDOLogicItem* pdo);
    ~CIOLogicItem() override;

    // Folds in GetURLName.
    std::int32_t AddToChecksum(ChecksumState& state) override;
    std::int32_t Initialize() override;
    void StoreProperties() override;
    // "ECATIO".
    qx::kfe::StringBase<wchar_t> GetTypeName() const override;
    void RegisterPropertyKeys() override;

    // The entry's profile object: 0, or the failure of the PDO's profile object or of its child.
    std::int32_t GetProfileObject(UniqueProfileObject& object) const;

    // Read from the profile object; 0 or the empty text when it cannot be had.
    std::uint16_t GetObjectIndex() const;
    std::uint8_t GetSubIndex() const;
    std::uint32_t GetBitLength() const;
    qx::kfe::StringBase<wchar_t> GetDataTypeName() const;

    // The URL name when one is set, else the name.
    qx::kfe::StringBase<wchar_t> GetURLName() const;
    void SetURLName(const qx::kfe::StringBase<wchar_t>& name);

    // The running number of the entry in the process image of its direction: the entries of the
    // assigned PDOs of the same direction before its PDO, then the entries before it in its PDO.
    std::uint32_t GetIOIndex() const;

    std::uint32_t GetEntryNumber() const noexcept { return entryNumber_; }
    bool DependsOnSlot() const noexcept { return dependsOnSlot_; }
    bool DependsOnSlotGroup() const noexcept { return dependsOnSlotGroup_; }

private:
    CPDOLogicItem* GetPDO() const noexcept;

    bool dependsOnSlot_ = false;
    bool dependsOnSlotGroup_ = false;
    std::uint32_t entryNumber_;
    qx::kfe::StringBase<wchar_t> urlName_;
};

} // namespace qx::ecat::configurator::logic
