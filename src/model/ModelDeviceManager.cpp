#include "model/ModelDeviceManager.h"

#include "model/LogicResult.h"

namespace qx::ecat::configurator::logic {
namespace {

std::int32_t Found(std::int32_t result, const UniqueProfileObject& profile) noexcept {
    if (result != LogicOk) {
        return result;
    }
    return profile ? LogicOk : LogicInvalidArgument;
}

} // namespace

ConfDDManager* GetModelDeviceManager() noexcept {
    // The model runs on the host's calling thread only, so the first use needs no lock.
    static ConfDDManager* manager = nullptr;
    if (manager == nullptr) {
        manager = qxECATCreateConfDDManager();
    }
    return manager;
}

std::int32_t FindSlaveProfile(const SlaveInfo& identity, UniqueProfileObject& profile) {
    profile.Reset();
    ConfDDManager* const manager = GetModelDeviceManager();
    if (manager == nullptr) {
        return LogicNotAvailable;
    }
    return Found(manager->FindSlaveProfile(identity, profile.Receive()), profile);
}

std::int32_t FindModuleProfile(std::uint32_t vendorId, std::uint32_t identityCode,
                               const qx::kfe::StringBase<wchar_t>& typeName, UniqueProfileObject& profile) {
    profile.Reset();
    ConfDDManager* const manager = GetModelDeviceManager();
    if (manager == nullptr) {
        return LogicNotAvailable;
    }
    const wchar_t* const name = typeName.IsEmpty() ? nullptr : typeName.c_str();
    return Found(manager->FindModuleProfile(vendorId, identityCode, name, 0, profile.Receive()), profile);
}

} // namespace qx::ecat::configurator::logic
