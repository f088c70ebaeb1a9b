#pragma once

#include <ddm/DeviceDescriptionManager.h>

#include <cstdint>

// A device-description manager that answers as the one it wraps, except that one PDO entry of
// every profile it hands out cannot give one property: the way to an entry that a real device
// description file never leads to, as the wrapped manager answers every property of an entry.
//
// Profiles, their PDO sections, the chosen PDO and the chosen entry are wrappers that delegate
// every other call to the wrapped object and hold one reference to it; other objects are the
// wrapped manager's own. The wrappers are allocated on the heap, so a wrapper that the caller
// never releases shows as a leak. The manager itself lives on the test's stack and must outlive
// every object it handed out.
namespace qx::test::model {

struct RefusedEntryProperty {
    std::uint32_t listKind;    // kDDPdoList...
    std::uint32_t pdoNumber;   // the PDO's position in that list
    std::uint32_t entryNumber; // the entry's number in that PDO
    std::uint32_t propertyId;  // answered with kDDUnknownProperty
};

class RefusingDeviceManager : public ConfDDManager {
public:
    RefusingDeviceManager(ConfDDManager& wrapped, const RefusedEntryProperty& refused) noexcept :
        wrapped_(wrapped), refused_(refused) {}
    RefusingDeviceManager(const RefusingDeviceManager&) = delete;
    RefusingDeviceManager& operator=(const RefusingDeviceManager&) = delete;

    uint32_t QX_DDM_CALL AddRef() override { return 1; }
    uint32_t QX_DDM_CALL Release() override { return 1; }
    int32_t QX_DDM_CALL FindSlaveProfile(SlaveInfo identity, DeviceProfile** profile) override;
    int32_t QX_DDM_CALL FindModuleProfile(uint32_t vendorId, uint32_t identityCode, const wchar_t* typeName,
                                          uint32_t reserved, DeviceProfile** profile) override;
    int32_t QX_DDM_CALL GetVendors(uint32_t capacity, DDVendorRecord* buffer, uint32_t* count) override {
        return wrapped_.GetVendors(capacity, buffer, count);
    }
    int32_t QX_DDM_CALL GetGroups(uint32_t vendorId, uint32_t capacity, DDGroupRecord* buffer,
                                  uint32_t* count) override {
        return wrapped_.GetGroups(vendorId, capacity, buffer, count);
    }
    int32_t QX_DDM_CALL GetDevices(uint32_t vendorId, const DDGroupRecord* group, uint32_t reserved,
                                   uint32_t capacity, DDDeviceRecord* buffer, uint32_t* count) override {
        return wrapped_.GetDevices(vendorId, group, reserved, capacity, buffer, count);
    }
    int32_t QX_DDM_CALL GetSlotGroupModules(uint32_t vendorId, const DDDeviceRecord* device,
                                            const DDSlotGroupRecord* slotGroup, uint32_t capacity,
                                            DDModuleRecord* buffer, uint32_t* count) override {
        return wrapped_.GetSlotGroupModules(vendorId, device, slotGroup, capacity, buffer, count);
    }
    int32_t QX_DDM_CALL GetModuleCodes(uint32_t vendorId, const DDDeviceRecord* device, uint32_t capacity,
                                       uint32_t* buffer, uint32_t* count) override {
        return wrapped_.GetModuleCodes(vendorId, device, capacity, buffer, count);
    }
    int32_t QX_DDM_CALL GetSlotGroups(uint32_t vendorId, const DDDeviceRecord* device, uint32_t capacity,
                                      DDSlotGroupRecord* buffer, uint32_t* count) override {
        return wrapped_.GetSlotGroups(vendorId, device, capacity, buffer, count);
    }
    int32_t QX_DDM_CALL SetProfileFolders(const wchar_t* sharedFolder, const wchar_t* moduleFolder) override {
        return wrapped_.SetProfileFolders(sharedFolder, moduleFolder);
    }
    int32_t QX_DDM_CALL RescanProfiles() override { return wrapped_.RescanProfiles(); }
    int32_t QX_DDM_CALL ValidateProfiles(ProfileValidationRecord* records, uint32_t count) override {
        return wrapped_.ValidateProfiles(records, count);
    }

private:
    ConfDDManager& wrapped_;
    const RefusedEntryProperty refused_;
};

// Makes manager the model's device-description manager for its lifetime, then puts back the
// one before.
class ScopedModelDeviceManager {
public:
    explicit ScopedModelDeviceManager(ConfDDManager& manager) noexcept;
    ScopedModelDeviceManager(const ScopedModelDeviceManager&) = delete;
    ScopedModelDeviceManager& operator=(const ScopedModelDeviceManager&) = delete;
    ~ScopedModelDeviceManager();

private:
    ConfDDManager* const previous_;
};

} // namespace qx::test::model
