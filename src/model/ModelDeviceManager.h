#pragma once

#include "model/ProfileObjects.h"
#include "qx/kfe/StringBase.h"

#include <ddm/DeviceDescriptionManager.h>

#include <cstdint>

// The model's one device-description manager: created the first time a model operation needs a
// device profile and kept, never released, until the module unloads. The folders that the
// provider sets on its own manager hold for this one too, as every instance of the process
// answers from one catalog.
namespace qx::ecat::configurator::logic {

// Null while the manager cannot be created (the next call tries again).
ConfDDManager* GetModelDeviceManager() noexcept;

// A seam for tests, never called by the module: the model asks manager from now on and answers
// the one it asked before, so that a test can put it back. The model takes no reference; the
// caller keeps manager alive while it is set.
ConfDDManager* SetModelDeviceManagerForTests(ConfDDManager* manager) noexcept;

// The profile of the slave with the identity's vendor id, product code and revision: 0 with a
// profile; 0x80054400 without a manager; the manager's failure, or 0x80054402 when it answers
// success without a profile.
std::int32_t FindSlaveProfile(const SlaveInfo& identity, UniqueProfileObject& profile);

// The profile of the vendor's module with that identity code, preferring the one of that type
// name (none when empty); answers as FindSlaveProfile.
std::int32_t FindModuleProfile(std::uint32_t vendorId, std::uint32_t identityCode,
                               const qx::kfe::StringBase<wchar_t>& typeName, UniqueProfileObject& profile);

} // namespace qx::ecat::configurator::logic
