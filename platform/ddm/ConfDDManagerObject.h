// The manager instance handed out by qxECATCreateConfDDManager. It holds nothing of its own
// but its reference count: every instance answers from the process's one ProfileCatalog.
#pragma once

#include <ddm/DeviceDescriptionManager.h>

#include <atomic>

namespace qxecatddm {

// Implements the ConfDDManager interface as a reference-counted object: it is born with one
// reference, and AddRef and Release are how its holders share it. Look-ups, lists and folder
// settings come in through the same interface and report through an int32_t result, with data
// going to the caller's out-parameters. As the methods are noexcept, an exception leaving a body
// would end the process, so a body must turn it into a result code first.
class ConfDDManagerObject final : public ConfDDManager {
public:
    ConfDDManagerObject() = default;
    // A copy would carry a count of its own, unrelated to the references already handed out, so
    // copying is ruled out.
    ConfDDManagerObject(const ConfDDManagerObject&) = delete;
    ConfDDManagerObject& operator=(const ConfDDManagerObject&) = delete;

    uint32_t QX_DDM_CALL AddRef() noexcept override;
    uint32_t QX_DDM_CALL Release() noexcept override;
    int32_t QX_DDM_CALL FindSlaveProfile(SlaveInfo identity, DeviceProfile** profile) noexcept override;
    int32_t QX_DDM_CALL FindModuleProfile(uint32_t vendorId, uint32_t identityCode, const wchar_t* typeName,
                                          uint32_t reserved, DeviceProfile** profile) noexcept override;
    int32_t QX_DDM_CALL GetVendors(uint32_t capacity, DDVendorRecord* buffer, uint32_t* count) noexcept override;
    int32_t QX_DDM_CALL GetGroups(uint32_t vendorId, uint32_t capacity, DDGroupRecord* buffer,
                                  uint32_t* count) noexcept override;
    int32_t QX_DDM_CALL GetDevices(uint32_t vendorId, const DDGroupRecord* group, uint32_t reserved,
                                   uint32_t capacity, DDDeviceRecord* buffer, uint32_t* count) noexcept override;
    int32_t QX_DDM_CALL GetSlotGroupModules(uint32_t vendorId, const DDDeviceRecord* device,
                                            const DDSlotGroupRecord* slotGroup, uint32_t capacity,
                                            DDModuleRecord* buffer, uint32_t* count) noexcept override;
    int32_t QX_DDM_CALL GetModuleCodes(uint32_t vendorId, const DDDeviceRecord* device, uint32_t capacity,
                                       uint32_t* buffer, uint32_t* count) noexcept override;
    int32_t QX_DDM_CALL GetSlotGroups(uint32_t vendorId, const DDDeviceRecord* device, uint32_t capacity,
                                      DDSlotGroupRecord* buffer, uint32_t* count) noexcept override;
    int32_t QX_DDM_CALL SetProfileFolders(const wchar_t* sharedFolder, const wchar_t* moduleFolder) noexcept override;
    int32_t QX_DDM_CALL RescanProfiles() noexcept override;
    int32_t QX_DDM_CALL ValidateProfiles(ProfileValidationRecord* records, uint32_t count) noexcept override;

private:
    // Private, so code outside the class can neither delete an instance nor keep one on the stack.
    virtual ~ConfDDManagerObject() = default;

    // Starts at 1 for the first holder, who needs no AddRef. Atomic, so that threads can count
    // references at the same time.
    std::atomic<uint32_t> count_{1};
};

} // namespace qxecatddm
