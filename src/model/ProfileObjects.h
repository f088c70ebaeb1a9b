#pragma once

#include "qx/kfe/StringBase.h"
#include "qx/kfe/UniqueResource.h"

#include <ddm/DeviceDescriptionManager.h>

#include <cstdint>

// Ownership of the objects that the device-description manager hands out (profiles, sections,
// PDOs and their entries) and the typed reads of their properties.
//
// Every look-up answers 0 only with an object in hand: a manager that reports success without
// handing one out counts as "not found" (0x80054402), so no caller ever works on null.
namespace qx::ecat::configurator::logic {

// Drops the reference that a manager object was handed out with.
template <typename Object>
void ReleaseProfileRef(Object* object) noexcept {
    object->Release();
}

// Sole owner of one reference to a manager object; Release runs once for every object held.
using UniqueProfileObject = qx::kfe::UniqueResource<DeviceProfile*, &ReleaseProfileRef<DeviceProfile>>;
using UniqueProfileSection = qx::kfe::UniqueResource<ProfileSection*, &ReleaseProfileRef<ProfileSection>>;

// One property without indices. Each answers 0 with value set, or the manager's failure (also
// for a null object) with value unchanged.
std::int32_t ReadProfileBoolean(const UniqueProfileObject& object, std::uint32_t id, bool& value);
std::int32_t ReadProfileUInt8(const UniqueProfileObject& object, std::uint32_t id, std::uint8_t& value);
std::int32_t ReadProfileUInt16(const UniqueProfileObject& object, std::uint32_t id, std::uint16_t& value);
std::int32_t ReadProfileUInt32(const UniqueProfileObject& object, std::uint32_t id, std::uint32_t& value);
// A text read into buffer (room for capacity UTF-16 units, NUL included; the manager is told the
// room in bytes), then copied into text: 0, or the failure with text unchanged. A null buffer or
// a capacity of 0 is out of memory (the scratch buffer of an item that could not allocate it).
std::int32_t ReadProfileText(const UniqueProfileObject& object, std::uint32_t id, wchar_t* buffer,
                             std::uint32_t capacity, qx::kfe::StringBase<wchar_t>& text);

// A section (kDDSection...) of a slave or module profile.
std::int32_t GetProfileSection(const UniqueProfileObject& profile, std::uint32_t kind,
                               UniqueProfileSection& section);
// The number of PDOs of a list (kDDPdoList...) of a PDO section: 0 with count set, or the failure
// with count 0.
std::int32_t GetSectionPdoCount(const UniqueProfileSection& section, std::uint32_t listKind,
                                std::uint32_t& count);
// PDO index of a list of a PDO section.
std::int32_t GetSectionPdo(const UniqueProfileSection& section, std::uint32_t index, std::uint32_t listKind,
                           UniqueProfileObject& pdo);
// Entry number of a PDO.
std::int32_t GetProfileChild(const UniqueProfileObject& object, std::uint32_t index,
                             UniqueProfileObject& child);

} // namespace qx::ecat::configurator::logic
