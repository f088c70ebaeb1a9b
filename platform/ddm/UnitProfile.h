// The profile of a slave device or of a module, as FindSlaveProfile and FindModuleProfile
// hand it out.
#pragma once

#include "EsiDescription.h"
#include "ProfileObject.h"

#include <memory>

namespace qxecatddm {

// Serves devices and modules from one class: each factory has its own description type, while the
// private constructor takes the unit along with a device and a module pointer.
class UnitProfile final : public ProfileObject<DeviceProfile> {
public:
    // Throws only std::bad_alloc.
    static DeviceProfile* ForDevice(std::shared_ptr<const EsiDescription> file, const EsiDevice& device);
    static DeviceProfile* ForModule(std::shared_ptr<const EsiDescription> file, const EsiModule& module);

    int32_t QX_DDM_CALL GetProperty(uint32_t id, uint32_t indexCount, const uint32_t* indices, uint32_t* type,
                                    uint32_t* capacity, void* value) noexcept override;
    int32_t QX_DDM_CALL FillSlaveRecord(SlaveProfileRecord& record) noexcept override;
    int32_t QX_DDM_CALL GetSection(uint32_t kind, ProfileSection** section) noexcept override;

private:
    // Private, like the destructor, so outside code can neither build a profile except through the
    // two factories nor delete one directly.
    UnitProfile(std::shared_ptr<const EsiDescription> file, const EsiUnit& unit, const EsiDevice* device,
                const EsiModule* module) noexcept;
    ~UnitProfile() override = default;

    // These two receive no index arguments, so anything that depends on indexCount or indices has
    // to be settled in GetProperty.
    int32_t GetSlaveProperty(uint32_t id, uint32_t* type, uint32_t* capacity, void* value) const;
    int32_t GetModuleProperty(uint32_t id, uint32_t* type, uint32_t* capacity, void* value) const;

    // Shares ownership of the description. The reference and the two pointers below own nothing,
    // so what they refer to has to outlive this object.
    const std::shared_ptr<const EsiDescription> file_;
    const EsiUnit& unit_;
    const EsiDevice* const device_;
    const EsiModule* const module_;
};

} // namespace qxecatddm
