// An entry of a PDO (PdoProfile::GetChild).
#pragma once

#include "EsiDescription.h"
#include "ProfileObject.h"

#include <memory>

namespace qxecatddm {

// Created with new by PdoProfile::GetChild, which hands the pointer to its caller.
class PdoEntryProfile final : public ProfileObject<DeviceProfile> {
public:
    PdoEntryProfile(std::shared_ptr<const EsiDescription> file, const EsiPdoEntry& entry) noexcept;

    int32_t QX_DDM_CALL GetProperty(uint32_t id, uint32_t indexCount, const uint32_t* indices, uint32_t* type,
                                    uint32_t* capacity, void* value) noexcept override;

private:
    ~PdoEntryProfile() override = default;

    // Shares ownership of the whole description, because entry_ refers into it and would dangle if
    // the catalog moved on to a newer snapshot.
    const std::shared_ptr<const EsiDescription> file_;
    const EsiPdoEntry& entry_;
};

} // namespace qxecatddm
