// A section of a slave or module profile: its PDO lists, its init commands, or its slots.
#pragma once

#include "EsiDescription.h"
#include "ProfileObject.h"

#include <memory>

namespace qxecatddm {

class SectionProfile final : public ProfileObject<ProfileSection> {
public:
    // device is null for a module's sections; a slots section needs one.
    SectionProfile(uint32_t kind, std::shared_ptr<const EsiDescription> file, const EsiUnit& unit,
                   const EsiDevice* device) noexcept;

    // Sections have no properties of their own.
    int32_t QX_DDM_CALL GetProperty(uint32_t id, uint32_t indexCount, const uint32_t* indices, uint32_t* type,
                                    uint32_t* capacity, void* value) noexcept override;
    int32_t QX_DDM_CALL GetPdoCount(uint32_t listKind, uint32_t* count) noexcept override;
    int32_t QX_DDM_CALL GetPdo(uint32_t index, uint32_t listKind, DeviceProfile** pdo) noexcept override;
    int32_t QX_DDM_CALL GetInitCommands(uint32_t capacity, ProfileInitCommandRecord* buffer,
                                        uint32_t* count) noexcept override;
    int32_t QX_DDM_CALL GetModulePdoGroups(uint32_t capacity, ModulePdoGroupRecord* buffer,
                                           uint32_t* count) noexcept override;
    int32_t QX_DDM_CALL GetModuleSlotIncrements(const wchar_t* slotRule,
                                                ModuleSlotIncrements* increments) noexcept override;

private:
    ~SectionProfile() override = default;

    const std::vector<EsiPdo>* PdoList(uint32_t listKind) const noexcept;

    const uint32_t section_;
    const std::shared_ptr<const EsiDescription> file_;
    const EsiUnit& unit_;
    const EsiDevice* const device_;
};

} // namespace qxecatddm
