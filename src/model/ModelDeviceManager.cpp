/*
 * Looks up slave and module profiles through one lazily created manager shared by both searches.
 * Each search empties the caller's profile, fetches the manager, lets it fill the profile and
 * passes the answer through Found.
 */
#include "model/ModelDeviceManager.h"

#include "model/LogicResult.h"

#include <utility>

namespace qx::ecat::configurator::logic {
namespace {

// The model runs on the host's calling thread only, so neither the first use nor a test's swap
// needs a lock.
ConfDDManager* g_manager = nullptr;

// Any code other than 0 goes back as it came, positive ones included; only a 0 is checked against
// the profile.
std::int32_t Found(std::int32_t result, const UniqueProfileObject& profile) noexcept {
    if (result != LogicOk) {
        return result;
    }
    return profile ? LogicOk : LogicInvalidArgument;
}

} // namespace

ConfDDManager* GetModelDeviceManager() noexcept {
    if (g_manager == nullptr) {
        g_manager = qxECATCreateConfDDManager();
    }
    return g_manager;
}

// Setting null makes the next GetModelDeviceManager call create a manager.
ConfDDManager* SetModelDeviceManagerForTests(ConfDDManager* manager) noexcept {
    return std::exchange(g_manager, manager);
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
    // An empty type name goes to the manager as null, which stands for no preference.
    const wchar_t* const name = typeName.IsEmpty() ? nullptr : typeName.c_str();
    return Found(manager->FindModuleProfile(vendorId, identityCode, name, 0, profile.Receive()), profile);
}

} // namespace qx::ecat::configurator::logic
