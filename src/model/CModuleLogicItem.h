#pragma once

#include "model/CDeviceLogicItem.h"
#include "model/ModuleIdentity.h"
#include "model/ProfileObjects.h"
#include "qx/kfe/StringBase.h"

#include <ddm/DeviceDescriptionManager.h>

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::logic {

class CPDOCollectionLogicItem;
class CSDOCollectionLogicItem;
class CSlaveLogicItem;

// The slot that asks a module to choose its own: one above the highest of 8 and the slots in use.
inline constexpr std::uint16_t ChooseModuleSlot = 65535;

// One module in a slot of a modular slave, or one of the maker's I/O modules in the expansion
// chassis; a child of its slave. Its device profile is found from the vendor id, the identity
// code and the type name; without one the module exists without collections and cannot be
// serialised. It owns a PDO collection and an SDO collection when the profile is found.
class CModuleLogicItem : public CDeviceLogicItem {
public:
    // Named "Mod" and the slot as given (or the first of Mod1, Mod2, ... the siblings accept),
    // then placed in the slot (ChooseModuleSlot chooses one) and initialised from the profile;
    // a negative answer of Initialize is the status, and the creator deletes the module.
    CModuleLogicItem(const ModuleIdentity& identity, const qx::kfe::StringBase<wchar_t>& typeName,
                     std::uint16_t slot, CCommonLogicItem* parent);
    ~CModuleLogicItem() override;

    // The slot.
    std::uint32_t GetSortKey() const override;
    // The host text, the PDO collection, then, under a slave that is not an expansion chassis,
    // that slave with all its fields and collections, then the name: 0, or the first failing
    // fold's code.
    std::int32_t AddToChecksum(ChecksumState& state) override;
    // Rebuilds the collections from the profile: 0 (also without a profile), 0x80054483 when a
    // collection fails, 0x80054401 when memory runs out.
    std::int32_t Initialize() override;
    // "Mod".
    qx::kfe::StringBase<wchar_t> GetDefaultName() const override;
    // Whether the profile is found.
    bool CanSerialize() const override;
    // The init commands.
    void SerializeExtra(qx::px::xml::CElement& element) override;
    // The init commands of the element's Item children.
    void LoadExtra(const qx::px::xml::CElement& element) override;
    void StoreProperties() override;
    // "ECATModule".
    qx::kfe::StringBase<wchar_t> GetTypeName() const override;
    void RegisterPropertyKeys() override;
    // Takes the identity (initialising again when any field differs or no profile is found),
    // the slot, the PDO selection and the name: 0. A text that does not convert throws
    // qx::kfe::exception::UnableToConvert.
    std::int32_t LoadProperties() override;

    // The decimal checksum with children.
    qx::kfe::StringBase<wchar_t> GetChecksumText() override;
    // One row "Name" when the names differ: whether rows is not empty afterwards. An other that
    // is no module cannot be compared: true, rows untouched.
    bool Diff(CDeviceLogicItem& other, DiffRows& rows) override;
    // The base identity blob, "|", the vendor id, "-" and the identity code.
    qx::kfe::StringBase<wchar_t> GetIdentityBlob() const override;
    // exists = the slave above finds this module in its slot on the target; 0 always.
    std::int32_t ExistsOnTarget(bool& exists) override;
    // "Slot " and the slot, then ", " and the profile's type name when there is one.
    qx::kfe::StringBase<wchar_t> GetIdentityLabel() const override;
    // The decimal slot.
    qx::kfe::StringBase<wchar_t> GetKeyText() const override;

    // "Mod" and the slot; when the name rules refuse it, the first of "Mod1", "Mod2", ... that
    // they accept.
    void AssignDefaultName(std::uint16_t slot);
    // Takes slot unchecked; ChooseModuleSlot gives one above the highest of 8 and the slots of
    // the slave's modules (9 without a slave): 0.
    std::int32_t SetSlot(std::uint16_t slot);
    std::uint16_t GetSlot() const noexcept { return slot_; }

    // A fresh look-up of the profile each; false or empty without one.
    bool IsProfileAvailable() const;
    qx::kfe::StringBase<wchar_t> GetProfileTypeName() const;
    qx::kfe::StringBase<wchar_t> GetProfileDescription() const;
    bool HasObjectDictionary() const;

    const ModuleIdentity& GetIdentity() const noexcept { return identity_; }
    void SetIdentity(const ModuleIdentity& identity) noexcept { identity_ = identity; }
    // The product code as of the last Initialize; with the vendor id and the type name it finds
    // the profile.
    std::uint32_t GetIdentityCode() const noexcept { return identityCode_; }
    qx::kfe::StringBase<wchar_t> GetModuleTypeName() const;
    const ModuleSlotIncrements& GetSlotIncrements() const noexcept { return slotIncrements_; }
    std::uint32_t GetPDOGroup() const noexcept { return pdoGroup_; }

    // The deployment checksum text that the provider reports for the module's host item.
    void SetHostText(const qx::kfe::StringBase<wchar_t>& text);
    qx::kfe::StringBase<wchar_t> GetHostText() const;

    // Grows the list with empty names to index + 1 entries when it is shorter, then sets entry
    // index: 0.
    std::int32_t SetIOURLName(std::uint32_t index, const qx::kfe::StringBase<wchar_t>& name);
    // The names joined by backslashes; a separator only after a non-empty text.
    qx::kfe::StringBase<wchar_t> GetIOURLNamesText() const;
    void ClearIOURLNames() noexcept;

    // The slave above; null when the parent is none.
    CSlaveLogicItem* GetSlave() const noexcept;

private:
    // The module's profile: 0 with a profile, or the manager's failure (also when it answers
    // success without a profile).
    std::int32_t FindProfile(UniqueProfileObject& profile) const;
    // The rebuild of Initialize, with memory running out passed as std::bad_alloc.
    std::int32_t InitializeFromProfile();

    ModuleIdentity identity_;
    std::uint16_t slot_ = 0;
    std::uint32_t identityCode_ = 0;
    qx::kfe::StringBase<wchar_t> hostText_;
    ModuleSlotIncrements slotIncrements_{};
    std::uint32_t pdoGroup_ = 0;
    std::vector<qx::kfe::StringBase<wchar_t>> ioURLNames_;
    qx::kfe::StringBase<wchar_t> typeName_;
};

} // namespace qx::ecat::configurator::logic
