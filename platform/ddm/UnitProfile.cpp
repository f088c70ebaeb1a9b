/*
 * Presents one device or one module of a description as a profile object. ForDevice and ForModule
 * set exactly one of device_ and module_, and that choice fixes the object kind, the property set
 * and which calls apply. GetProperty treats indexed properties first, then those common to both
 * kinds, then hands over to the slave or module function. FillSlaveRecord flattens a device into
 * one record, and GetSection creates SectionProfile objects that share the description.
 */
#include "UnitProfile.h"

#include "DdmCallGuard.h"
#include "PropertyIndex.h"
#include "PropertyValue.h"
#include "SectionProfile.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace qxecatddm {

namespace {

// A value absent from the file answers kDDUnknownProperty and writes nothing, so the caller can
// tell it from a stated zero.
int32_t WriteOptional(const std::optional<uint32_t>& value, uint32_t* type, uint32_t* capacity, void* out) {
    return value ? WriteUInt32(*value, type, capacity, out) : kDDUnknownProperty;
}

// The sync manager that an FMMU without Sm attribute serves: the first of the matching type.
uint8_t SyncManagerOfFmmu(const EsiDevice& device, const EsiFmmu& fmmu) {
    if (fmmu.syncManager) {
        return *fmmu.syncManager;
    }
    // Other FMMU types map to kDDSyncManagerUnused, which keeps the loop from running; otherwise
    // they would match the first unused sync manager.
    const uint8_t wanted = fmmu.type == kDDFmmuOutputs  ? kDDSyncManagerOutputs
                           : fmmu.type == kDDFmmuInputs ? kDDSyncManagerInputs
                           : fmmu.type == kDDFmmuMailboxState ? kDDSyncManagerMailboxIn
                                                              : kDDSyncManagerUnused;
    // The limit of 16 is that of FillSlaveRecord, so a result found here names an entry that the
    // record holds. With sync managers of the types mailbox out, mailbox in, outputs and inputs,
    // an inputs FMMU gets 3.
    for (size_t i = 0; wanted != kDDSyncManagerUnused && i < device.syncManagers.size() && i < 16; ++i) {
        if (device.syncManagers[i].type == wanted) {
            return static_cast<uint8_t>(i);
        }
    }
    return kDDNoSyncManager;
}

} // namespace

// The object kind follows from the device alone, so a null device requires a module:
// GetModuleProperty uses module_ unchecked.
UnitProfile::UnitProfile(std::shared_ptr<const EsiDescription> file, const EsiUnit& unit, const EsiDevice* device,
                         const EsiModule* module) noexcept
    : ProfileObject(device != nullptr ? kDDObjectSlave : kDDObjectModule), file_(std::move(file)), unit_(unit),
      device_(device), module_(module) {}

// The device must belong to the file. The new object starts with a count of 1, which is the
// caller's to release.
DeviceProfile* UnitProfile::ForDevice(std::shared_ptr<const EsiDescription> file, const EsiDevice& device) {
    return new UnitProfile(std::move(file), device, &device, nullptr);
}

DeviceProfile* UnitProfile::ForModule(std::shared_ptr<const EsiDescription> file, const EsiModule& module) {
    return new UnitProfile(std::move(file), module, nullptr, &module);
}

int32_t QX_DDM_CALL UnitProfile::GetProperty(uint32_t id, uint32_t indexCount, const uint32_t* indices,
                                             uint32_t* type, uint32_t* capacity, void* value) noexcept try {
    // This switch takes the properties that need an index. Any other id leaves it and must come
    // without one, so an unknown id with an index answers kDDInvalidArgument, not
    // kDDUnknownProperty.
    switch (id) {
    case kDDPropertyMailboxProtocol: {
        const std::optional<uint32_t> protocol = OneIndex(indexCount, indices);
        if (!protocol) {
            return kDDInvalidArgument;
        }
        const EsiMailbox& mailbox = unit_.mailbox;
        switch (*protocol) {
        case kDDMailboxAny:
            // Presence is kept apart from the protocol bits, so a mailbox without any protocol
            // still answers true.
            return WriteBoolean(mailbox.present, type, capacity, value);
        case kDDMailboxAoE:
        case kDDMailboxCoE:
        case kDDMailboxEoE:
        case kDDMailboxFoE:
        case kDDMailboxSoE:
        case kDDMailboxVoE:
            // The protocol constant is a bit number: a constant of 3 would test mask 0x08. The
            // case labels also keep arbitrary caller values out of the shift, which is undefined
            // from 32 on.
            return WriteBoolean((mailbox.protocols & (1u << *protocol)) != 0, type, capacity, value);
        default:
            return kDDNotFound;
        }
    }
    case kDDPropertyObjectIndex:
    case kDDPropertyDataType: {
        const std::optional<uint32_t> n = OneIndex(indexCount, indices);
        if (!n) {
            return kDDInvalidArgument;
        }
        // The index is a zero-based position, so a caller can count up until kDDNotFound: with
        // three objects, 0 to 2 are valid and 3 ends the walk.
        if (*n >= unit_.objects.size()) {
            return kDDNotFound;
        }
        const EsiObject& object = unit_.objects[*n];
        return id == kDDPropertyObjectIndex ? WriteUInt32(object.index, type, capacity, value)
                                            : WriteText(object.type, type, capacity, value);
    }
    case kDDPropertyObjectDefaults: {
        const std::optional<std::wstring_view> objectType = OneTextIndex(indexCount, indices);
        if (!objectType) {
            return kDDInvalidArgument;
        }
        for (const EsiObject& object : unit_.objects) {
            // The first object of the type decides. If it has no defaults, the answer is an empty
            // list, not kDDNotFound.
            if (object.type == *objectType) {
                return WriteUInt32List(object.defaults, type, capacity, value);
            }
        }
        return kDDNotFound;
    }
    default:
        break;
    }
    if (!HasNoIndex(indexCount)) {
        return kDDInvalidArgument;
    }
    switch (id) {
    case kDDPropertyDescription:
        return WriteText(unit_.name, type, capacity, value);
    case kDDPropertyTypeName:
        return WriteText(unit_.typeName, type, capacity, value);
    case kDDPropertyVendorName:
        return WriteText(file_->vendorName, type, capacity, value);
    default:
        return device_ != nullptr ? GetSlaveProperty(id, type, capacity, value)
                                  : GetModuleProperty(id, type, capacity, value);
    }
} QX_DDM_CATCH_RETURN()

int32_t UnitProfile::GetSlaveProperty(uint32_t id, uint32_t* type, uint32_t* capacity, void* value) const {
    const EsiDevice& device = *device_;
    switch (id) {
    case kDDPropertyPhysics:
        return WriteText(device.physics, type, capacity, value);
    case kDDPropertyDcSupported:
        return WriteBoolean(device.dcSupported, type, capacity, value);
    case kDDPropertyModular:
        // The same flag decides in GetSection whether the slave has a slots section.
        return WriteBoolean(device.slots.present, type, capacity, value);
    case kDDPropertyPhysicalRwOffset:
        return WriteOptional(device.watchdog.physicalReadWriteOffset, type, capacity, value);
    case kDDPropertyWatchdogDivider:
        return WriteOptional(device.watchdog.divider, type, capacity, value);
    case kDDPropertyPdiWatchdog:
        return WriteOptional(device.watchdog.pdiWatchdog, type, capacity, value);
    case kDDPropertySmWatchdog:
        return WriteOptional(device.watchdog.smWatchdog, type, capacity, value);
    default:
        return kDDUnknownProperty;
    }
}

int32_t UnitProfile::GetModuleProperty(uint32_t id, uint32_t* type, uint32_t* capacity, void* value) const {
    switch (id) {
    case kDDPropertyModulePdoGroup:
        return WriteUInt32(module_->modulePdoGroup, type, capacity, value);
    case kDDPropertyHasDictionary:
        return WriteBoolean(!module_->objects.empty(), type, capacity, value);
    case kDDPropertySlotRule: {
        wchar_t rule[16];
        // The text always has ten characters, "#x" and eight digits, and fits with its NUL: ident
        // 0x1234 gives "#x00001234".
        swprintf(rule, 16, L"#x%08X", static_cast<unsigned>(module_->ident));
        return WriteText(rule, type, capacity, value);
    }
    default:
        return kDDUnknownProperty;
    }
}

int32_t QX_DDM_CALL UnitProfile::FillSlaveRecord(SlaveProfileRecord& record) noexcept {
    // A module is turned away before the record is touched.
    if (device_ == nullptr) {
        return kDDInvalidArgument;
    }
    const EsiDevice& device = *device_;
    // Entries beyond the two counts and the boot fields of sync managers without a mailbox are not
    // written below and rely on this zeroing.
    std::memset(&record, 0, sizeof record);
    record.vendorId = file_->vendorId;
    record.productCode = device.productCode;
    record.revisionNumber = device.revisionNumber;
    FillText(record.physics, device.physics);
    FillText(record.typeName, device.typeName);
    record.eepromByteSize = device.eepromByteSize;
    const EsiMailbox& mailbox = device.mailbox;
    record.mailboxProtocols = mailbox.protocols;
    record.coePdoAssign = mailbox.coePdoAssign;
    record.coePdoConfig = mailbox.coePdoConfig;
    record.coePdoUpload = mailbox.coePdoUpload;
    record.coeCompleteAccess = mailbox.coeCompleteAccess;
    record.coeSdoInfo = mailbox.coeSdoInfo;
    record.modulePdoGroup = device.modulePdoGroup;
    record.modular = device.slots.present;
    record.dcSupported = device.dcSupported;
    record.complexDevice = mailbox.present;

    // The record has room for 16 entries. Of 20 sync managers the first 16 are stored, and the
    // count says 16, so it never points past the array.
    const size_t syncManagers = device.syncManagers.size() < 16 ? device.syncManagers.size() : 16;
    record.syncManagerCount = static_cast<uint32_t>(syncManagers);
    for (size_t i = 0; i < syncManagers; ++i) {
        const EsiSyncManager& from = device.syncManagers[i];
        DDSyncManagerEntry& to = record.syncManagers[i];
        to.startAddress = from.startAddress;
        to.length = from.defaultSize;
        to.controlByte = from.controlByte;
        to.enable = from.enable;
        to.type = from.type;
        to.valid = 1;
        // The boot addresses are kept with the device, not with its sync managers, so each mailbox
        // direction fetches its own pair.
        if (from.type == kDDSyncManagerMailboxOut) {
            to.bootStartAddress = device.bootOutStart;
            to.bootLength = device.bootOutLength;
        } else if (from.type == kDDSyncManagerMailboxIn) {
            to.bootStartAddress = device.bootInStart;
            to.bootLength = device.bootInLength;
        }
    }
    const size_t fmmus = device.fmmus.size() < 16 ? device.fmmus.size() : 16;
    record.fmmuCount = static_cast<uint32_t>(fmmus);
    for (size_t i = 0; i < fmmus; ++i) {
        record.fmmus[i].type = device.fmmus[i].type;
        // The stored value is a position in the sync manager list, or kDDNoSyncManager if no type
        // matches.
        record.fmmus[i].syncManager = SyncManagerOfFmmu(device, device.fmmus[i]);
    }
    return kDDOk;
}

int32_t QX_DDM_CALL UnitProfile::GetSection(uint32_t kind, ProfileSection** section) noexcept try {
    if (section == nullptr) {
        return kDDInvalidArgument;
    }
    *section = nullptr;
    // The out pointer is already null, so an unknown kind leaves no stale section behind.
    switch (kind) {
    // These sections are made even when their lists are empty; the caller then sees a count of 0.
    // For a module the device passed on is null.
    case kDDSectionPdos:
    case kDDSectionInitCommands:
        *section = new SectionProfile(kind, file_, unit_, device_);
        return kDDOk;
    case kDDSectionSlots:
        // Modules and devices without slots stop here. SectionProfile relies on this, as its slot
        // calls use the device without a check.
        if (device_ == nullptr || !device_->slots.present) {
            return kDDNotFound;
        }
        *section = new SectionProfile(kind, file_, unit_, device_);
        return kDDOk;
    default:
        return kDDNotFound;
    }
} QX_DDM_CATCH_RETURN()

} // namespace qxecatddm
