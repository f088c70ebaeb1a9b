// A PDO of a profile's PDO section; its entries are its children.
#pragma once

#include "EsiDescription.h"
#include "ProfileObject.h"

#include <memory>

namespace qxecatddm {

class PdoProfile final : public ProfileObject<DeviceProfile> {
public:
    PdoProfile(std::shared_ptr<const EsiDescription> file, const EsiPdo& pdo) noexcept;

    int32_t QX_DDM_CALL GetProperty(uint32_t id, uint32_t indexCount, const uint32_t* indices, uint32_t* type,
                                    uint32_t* capacity, void* value) noexcept override;
    // The entry of that number, in file order.
    int32_t QX_DDM_CALL GetChild(uint32_t index, DeviceProfile** child) noexcept override;

private:
    ~PdoProfile() override = default;

    const std::shared_ptr<const EsiDescription> file_;
    const EsiPdo& pdo_;
};

} // namespace qxecatddm
