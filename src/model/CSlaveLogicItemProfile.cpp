// The slave's questions to its device profile.
#include "model/CSlaveLogicItem.h"

#include "model/LogicResult.h"
#include "model/ModelDeviceManager.h"
#include "model/ProfileObjects.h"

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

// The sync-manager parameter objects of the object dictionary.
constexpr std::uint32_t kInputSyncObject = 0x1C33;
constexpr std::uint32_t kOutputSyncObject = 0x1C32;
// Counted in characters, while the profile call is given the buffer's size in bytes.
constexpr std::uint32_t kObjectTypeUnits = 256;
// Serves both as the room offered for default values and as the highest count accepted back.
constexpr std::uint32_t kMostObjectDefaults = 256;
// The sub-item defaults (from sub-index 0) of a sync-manager parameter object that offers
// synchronisation: sub-index 1 is 2 (synchronised with SYNC0), sub-index 4 is 0 or 2.
constexpr std::uint32_t kLeastSyncDefaults = 5;
constexpr std::uint32_t kSyncTypeSync0 = 2;

// An empty text covers a profile that cannot be found. The caller supplies the work buffer and its
// capacity.
StringBase<wchar_t> ReadSlaveText(const CSlaveLogicItem& slave, std::uint32_t id, wchar_t* buffer,
                             std::uint32_t capacity) {
    StringBase<wchar_t> text;
    UniqueProfileObject profile;
    if (FindSlaveProfile(slave.GetIdentity(), profile) == LogicOk) {
        ReadProfileText(profile, id, buffer, capacity, text);
    }
    return text;
}

// A missing profile reads as false, so callers cannot tell "not supported" from "profile not
// found".
bool ReadFlag(const CSlaveLogicItem& slave, std::uint32_t id) {
    bool value = false;
    UniqueProfileObject profile;
    if (FindSlaveProfile(slave.GetIdentity(), profile) == LogicOk) {
        ReadProfileBoolean(profile, id, value);
    }
    return value;
}

} // namespace

std::int32_t CSlaveLogicItem::FindProfile(UniqueProfileObject& profile) const {
    return FindSlaveProfile(identity_, profile);
}

// Performs a complete lookup and drops the profile again, so the answer reflects the moment of the
// call and is not cached.
bool CSlaveLogicItem::IsProfileAvailable() const {
    UniqueProfileObject profile;
    return FindProfile(profile) == LogicOk;
}

// Ties saving to the profile.
bool CSlaveLogicItem::CanSerialize() const {
    return IsProfileAvailable();
}

StringBase<wchar_t> CSlaveLogicItem::GetProfileDescription() const {
    return ReadSlaveText(*this, kDDPropertyDescription, GetScratchBuffer(), GetScratchCapacity());
}

StringBase<wchar_t> CSlaveLogicItem::GetProfileTypeName() const {
    return ReadSlaveText(*this, kDDPropertyTypeName, GetScratchBuffer(), GetScratchCapacity());
}

StringBase<wchar_t> CSlaveLogicItem::GetVendorName() const {
    return ReadSlaveText(*this, kDDPropertyVendorName, GetScratchBuffer(), GetScratchCapacity());
}

bool CSlaveLogicItem::IsDCSupported() const {
    return ReadFlag(*this, kDDPropertyDcSupported);
}

bool CSlaveLogicItem::IsModularDevice() const {
    return ReadFlag(*this, kDDPropertyModular);
}

// Translates the EtherCAT mailbox type into the profile's own constant. Kinds other than 2, 3 and
// 4 are answered with false before any lookup.
bool CSlaveLogicItem::SupportsMailboxProtocol(std::uint32_t kind) const {
    std::uint32_t protocol = 0;
    switch (kind) {
    case 2:
        protocol = kDDMailboxEoE;
        break;
    case 3:
        protocol = kDDMailboxCoE;
        break;
    case 4:
        protocol = kDDMailboxFoE;
        break;
    default:
        return false;
    }
    UniqueProfileObject profile;
    if (FindProfile(profile) != LogicOk) {
        return false;
    }
    std::uint8_t value = 0;
    std::uint32_t capacity = sizeof(value);
    // The protocol is passed as the single index of the property; support needs both a successful
    // read and a nonzero byte.
    return profile.Get()->GetProperty(kDDPropertyMailboxProtocol, 1, &protocol, nullptr, &capacity, &value) ==
               LogicOk &&
           value != 0;
}

// Takes three steps through the profile: find the position of the sync-manager object, read the
// name of its data type, then fetch that type's default values and test them. A failed step means
// "not supported".
bool CSlaveLogicItem::IsSyncSupported(bool input) const {
    UniqueProfileObject profile;
    if (FindProfile(profile) != LogicOk) {
        return false;
    }
    const std::uint32_t wanted = input ? kInputSyncObject : kOutputSyncObject;
    std::uint32_t number = 0;
    // Walks the object list by position until the wanted index turns up. A failed read is taken as
    // the end of the list. The position must outlive the loop because the data type is requested
    // by it.
    for (;; ++number) {
        std::uint32_t objectIndex = 0;
        std::uint32_t capacity = sizeof(objectIndex);
        if (profile.Get()->GetProperty(kDDPropertyObjectIndex, 1, &number, nullptr, &capacity,
                                       &objectIndex) != LogicOk) {
            return false;
        }
        if (objectIndex == wanted) {
            break;
        }
    }
    wchar_t objectType[kObjectTypeUnits] = {};
    std::uint32_t type = 0;
    std::uint32_t capacity = sizeof(objectType);
    // The value's kind is checked as well, since the buffer is used as a type name next and must
    // hold text.
    if (profile.Get()->GetProperty(kDDPropertyDataType, 1, &number, &type, &capacity, objectType) !=
            LogicOk ||
        type != kDDValueText) {
        return false;
    }
    // The manager takes a text index as the text's 32-bit address.
    const std::uint32_t typeIndex = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(objectType));
    std::vector<std::uint32_t> defaults(kMostObjectDefaults);
    // Here the count is in elements, unlike the byte capacities of the calls above.
    std::uint32_t count = kMostObjectDefaults;
    if (profile.Get()->GetProperty(kDDPropertyObjectDefaults, 1, &typeIndex, nullptr, &count,
                                   defaults.data()) != LogicOk) {
        return false;
    }
    // Defaults of 32, 2, 0, 0, 0 with a count of 5 pass; a count of 4 fails, because sub-index 4
    // would then be a zero from the vector's initialization and not an answer from the profile.
    return count >= kLeastSyncDefaults && count <= kMostObjectDefaults && defaults[1] == kSyncTypeSync0 &&
           (defaults[4] == 0 || defaults[4] == kSyncTypeSync0);
}

// The caller's increments are replaced only on success; any failure code is passed on with them
// unchanged.
std::int32_t CSlaveLogicItem::GetModuleSlotIncrements(const StringBase<wchar_t>& slotRule,
                                                      ModuleSlotIncrements& increments) const {
    UniqueProfileObject profile;
    std::int32_t result = FindProfile(profile);
    if (result != LogicOk) {
        return result;
    }
    // Declared after the profile, so it is destroyed before the profile it was obtained from.
    UniqueProfileSection section;
    result = GetProfileSection(profile, kDDSectionSlots, section);
    if (result != LogicOk) {
        return result;
    }
    // Receives the answer first, so a call that fails halfway cannot leave partial values with the
    // caller.
    ModuleSlotIncrements found{};
    result = section.Get()->GetModuleSlotIncrements(slotRule.c_str(), &found);
    if (result == LogicOk) {
        increments = found;
    }
    return result;
}

} // namespace qx::ecat::configurator::logic
