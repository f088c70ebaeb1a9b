#pragma once

#include "model/CDeviceLogicItem.h"
#include "model/ModuleIdentity.h"
#include "model/ModuleRequestRecord.h"
#include "model/ProfileObjects.h"
#include "model/SlaveSettings.h"
#include "qx/kfe/StringBase.h"

#include <ddm/DeviceDescriptionManager.h>
#include <rpc/EcatRpcClient.h>

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::logic {

class CModuleLogicItem;
class CMasterLogicItem;

// The maker's EtherCAT expansion chassis: vendor 716 with one of two product codes.
inline constexpr std::uint32_t ChassisVendorId = 716;
// The chassis model that the host still supports (the 7321 is no longer): its modules keep
// their own vendor id and its I/O variables are named by the entry alone.
inline constexpr std::uint32_t SupportedChassisProductCode = 7322;

// Answers of CSlaveLogicItem::MatchModuleInSlot.
enum ModuleMatch : std::uint32_t {
    ModuleSlotEmpty = 0,
    ModuleMatches = 1,
    ModuleDiffers = 4,
    ModuleSlaveNotModular = 7,
};

// One EtherCAT slave on the network of a master: its identity, the record its device profile
// fills, the settings of its property pages and the values the profile decides. It owns a PDO
// collection and an SDO collection when its profile is found; its children are the modules in
// its slots. Without a profile it still exists, keeps its defaults, has no collections and
// cannot be serialised.
//
// Every profile question looks the profile up anew through the model's device-description
// manager and releases it before answering.
class CSlaveLogicItem : public CDeviceLogicItem {
public:
    // Takes a copy of identity and the name as given, then initialises from the profile; a
    // negative answer of Initialize is the status, and the creator deletes the slave. Placed at
    // the end of parent's children unless the status is negative.
    CSlaveLogicItem(const SlaveInfo& identity, CCommonLogicItem* parent, const qx::kfe::StringBase<wchar_t>& name);
    ~CSlaveLogicItem() override;

    // The item's own state and, when recursive and the slave is a chassis, its modules sorted
    // by slot; 0 when a fold fails. Other slaves' modules fold the slave into their own.
    std::uint32_t GetChecksum(bool recursive) override;
    // The position address.
    std::uint32_t GetSortKey() const override;
    // The settings, identity and profile values as one text, then the PDO and SDO collections,
    // then the name: 0, or the first failing fold's code.
    std::int32_t AddToChecksum(ChecksumState& state) override;
    // Rebuilds the collections from the profile of the current identity and takes the profile's
    // defaults; assigns a node address when there is none and makes the name unique. 0 (also
    // without a profile), the failure of the profile record or of its slots section, 0x80054483
    // when a collection fails, 0x80054401 when memory runs out.
    std::int32_t Initialize() override;
    // "Device".
    qx::kfe::StringBase<wchar_t> GetDefaultName() const override;
    // Whether the profile is found.
    bool CanSerialize() const override;
    // Sorts the modules by slot.
    void PrepareSerialize() override;
    // A chassis' modules, then the PDOs with their entries; other slaves' modules are left out.
    void SerializeChildren(qx::px::xml::CElement& element) override;
    // The FMMU items, the sync-manager items, the slots item and the init commands.
    void SerializeExtra(qx::px::xml::CElement& element) override;
    // The module items (each into the module of its slot) and the init commands.
    void LoadChildren(const qx::px::xml::CElement& element) override;
    void StoreProperties() override;
    // "ECATSlave".
    qx::kfe::StringBase<wchar_t> GetTypeName() const override;
    void RegisterPropertyKeys() override;
    // Takes the identity (initialising again when the vendor id, product code or serial number
    // differ or no profile is found), a position no sibling holds, the settings, the PDO
    // selection and the name: 0. A text that does not convert throws
    // qx::kfe::exception::UnableToConvert; the fields read before keep their new values.
    std::int32_t LoadProperties() override;

    // The decimal checksum with children.
    qx::kfe::StringBase<wchar_t> GetChecksumText() override;
    // The differences from other (a slave), row by row in a fixed order: whether rows is not
    // empty afterwards. An other that is no slave cannot be compared: true, rows untouched.
    bool Diff(CDeviceLogicItem& other, DiffRows& rows) override;
    // "QX-ECAT\<master's key>\<position>"; empty without a device parent.
    qx::kfe::StringBase<wchar_t> GetStackID() const override;
    // The base blob, "|", vendor id, "-", product code, then "|" and the PDO collection's
    // checksum when there is one.
    qx::kfe::StringBase<wchar_t> GetIdentityBlob() const override;
    // exists = the master's target has a slave of this vendor id and product code at this
    // position; 0 always.
    std::int32_t ExistsOnTarget(bool& exists) override;
    // The server's id of the added slave with this slave's full identity: 0 with id set;
    // 0x80054400 without a profile or device parent; 0x80054402 when none matches (id
    // unchanged); failures of the server passed on.
    std::int32_t FindOnTarget(std::uint32_t& id) override;
    // The server's id of the slave with this slave's and its master's names (each cut to 255
    // UTF-8 bytes at a character boundary): 0 when the server has it at this position,
    // 0x80054402 when at another one or the master's adapter is missing; 0x80054400 without a
    // profile or master; failures of the server passed on.
    std::int32_t SearchOnTargetByName(std::uint32_t& id) override;
    // "Address " and the position, then ", " and the profile's type name when there is one.
    qx::kfe::StringBase<wchar_t> GetIdentityLabel() const override;
    // The decimal position address.
    qx::kfe::StringBase<wchar_t> GetKeyText() const override;

    // Identity and position.

    const SlaveInfo& GetIdentity() const noexcept { return identity_; }
    SlaveInfo& GetIdentity() noexcept { return identity_; }
    // 0x8005443b with nothing changed when a slave of the master (this one included) holds the
    // address; else the address is set: 0. Unchecked without a master.
    std::int32_t SetPositionAddress(std::uint16_t address);
    std::uint16_t GetPositionAddress() const noexcept { return identity_.positionAddress; }

    // Vendor 716 with product code 7321 or 7322.
    bool IsChassis() const noexcept;
    // The product code is one of the expansion chassis (callers test the vendor themselves).
    static bool IsChassisProduct(std::uint32_t productCode) noexcept;

    // What the profile filled (zero without a profile), the settings, the profile's values.

    const SlaveProfileRecord& GetProfileRecord() const noexcept { return profileRecord_; }
    SlaveSettings& Settings() noexcept { return settings_; }
    const SlaveSettings& Settings() const noexcept { return settings_; }
    // The profile's physics text ("YY", "KK" ...), at most four characters.
    qx::kfe::StringBase<wchar_t> GetPhysicsType() const;
    const std::vector<ModulePdoGroupRecord>& GetModulePdoGroups() const noexcept { return modulePdoGroups_; }

    // Profile questions: false, 0 or empty without a profile.

    bool IsProfileAvailable() const;
    qx::kfe::StringBase<wchar_t> GetProfileDescription() const;
    qx::kfe::StringBase<wchar_t> GetProfileTypeName() const;
    qx::kfe::StringBase<wchar_t> GetVendorName() const;
    bool IsDCSupported() const;
    bool IsModularDevice() const;
    // Kind 2 EoE, 3 CoE, 4 FoE; any other kind false.
    bool SupportsMailboxProtocol(std::uint32_t kind) const;
    // Whether the object dictionary's sync-manager parameter object (0x1C33 for inputs, 0x1C32
    // for outputs) offers synchronisation.
    bool IsSyncSupported(bool input) const;
    // The slot rules that the profile's slots give the module of that slot-rule text: 0, or the
    // failure of the profile, its slots section or the rules (increments then unchanged).
    std::int32_t GetModuleSlotIncrements(const qx::kfe::StringBase<wchar_t>& slotRule,
                                         ModuleSlotIncrements& increments) const;

    // Modules.

    // 0x80054487 with the module that holds the slot in module; else a new module there (a
    // ChooseModuleSlot slot lets it choose): 0, or 0x80054483 when its construction failed (it
    // is deleted, module null). module may be null.
    std::int32_t CreateModule(const ModuleIdentity& identity, const qx::kfe::StringBase<wchar_t>& typeName,
                              std::uint16_t slot, CModuleLogicItem** module);
    // The new module, the one that held the slot, or null when none could be had.
    CModuleLogicItem* CreateModuleForSlot(const ModuleIdentity& identity, std::uint16_t slot);
    // The first module in the slot, stored in module (may be null).
    bool FindModuleBySlot(std::uint16_t slot, CModuleLogicItem** module) const;
    bool IsSlotUsed(const std::uint16_t& slot) const;
    // The smallest slot from 1 upward that no module holds.
    std::uint16_t NextFreeSlot() const;
    // The slot of every module, in children order: 0.
    std::int32_t GetModuleSlots(std::vector<std::uint16_t>& slots) const;
    // A discovered module against the project: ModuleSlaveNotModular, ModuleSlotEmpty,
    // ModuleMatches (same vendor id, product code and revision), or ModuleDiffers with the
    // project module's profile type name in typeName.
    std::uint32_t MatchModuleInSlot(const ModuleRequestRecord& request, qx::kfe::StringBase<wchar_t>& typeName) const;

    // The live target and the chassis.

    // The modules in the slots on the target, in the server's order (at most 256): 0 (also for a
    // slave that is not modular, without asking the server), 0x80054400 without a device parent,
    // or the failure of the master's look-up or of the detection (lists empty).
    std::int32_t DetectModules(bool fpgaMode, std::vector<DetectedModuleRecord>& records,
                               std::vector<std::uint16_t>& slots);
    // The target has a module of module's vendor id and product code in its slot; false on any
    // failure.
    bool IsModuleOnTarget(const CModuleLogicItem& module);
    // For a chassis: fresh = no detected module in slot 9, and 0; a failure of the detection is
    // returned with fresh unchanged. Any other slave: 0, fresh unchanged.
    std::int32_t IsFactoryFresh(bool& fresh);
    // Replaces the cached chassis PDO records with the target's: 0 (an empty list for a slave
    // that is not a chassis), 0x80054400 without a device parent, or the failure of the master's
    // look-up or of the upload (list then empty).
    std::int32_t UploadChassisPDOs();
    std::vector<ChassisPDORecord> GetChassisPDOs() const;

    // The master above; null when the parent is none.
    CMasterLogicItem* GetMaster() const noexcept;

private:
    // The profile of the current identity: 0 with a profile; the manager's failure, or
    // 0x80054402 when it answers success without one.
    std::int32_t FindProfile(UniqueProfileObject& profile) const;
    // The rebuild of Initialize, with memory running out passed as std::bad_alloc.
    std::int32_t InitializeFromProfile();
    void AssignNodeAddress();
    void ReadPhysicsType(const UniqueProfileObject& profile);
    void ReadWatchdogDefaults(const UniqueProfileObject& profile);
    std::int32_t ReadModulePdoGroups(const UniqueProfileObject& profile);
    // The fields of AddToChecksum's first text.
    qx::kfe::StringBase<wchar_t> ChecksumFieldsText() const;
    // The master's server id of the device parent: 0x80054400 without one.
    std::int32_t FindMasterOnTarget(std::uint32_t& masterId);
    // A 16-bit key, read leniently; a value beyond 16 bits throws UnableToConvert.
    std::uint16_t ReadUInt16(const wchar_t* key);

    SlaveSettings settings_;
    SlaveProfileRecord profileRecord_{};
    SlaveInfo identity_;
    std::vector<ChassisPDORecord> chassisPDOs_;
    std::vector<ModulePdoGroupRecord> modulePdoGroups_;
    qx::kfe::StringBase<wchar_t> physicsType_;
};

// The physics text names an Ethernet port ("Y...") or an E-bus port ("K...").
bool IsEthernetPhysics(const qx::kfe::StringBase<wchar_t>& physics);
bool IsEbusPhysics(const qx::kfe::StringBase<wchar_t>& physics);

// Builds the identity record of a slave from its properties: vendor id, product code,
// revision, serial number and a type name of at most 255 units; every other byte zero.
SlaveInfo MakeSlaveInfo(std::uint32_t vendorId, std::uint32_t productCode, std::uint32_t revisionNumber,
                        std::uint32_t serialNumber, const qx::kfe::StringBase<wchar_t>& typeName,
                        std::uint16_t positionAddress = 0);

} // namespace qx::ecat::configurator::logic
