/*
 * Answers property queries for one PDO entry straight from the parsed description. Each id maps to
 * one field and one writer for its type, which receives the caller's type, capacity and value
 * pointers unchanged.
 */
#include "PdoEntryProfile.h"

#include "PropertyIndex.h"
#include "PropertyValue.h"

namespace qxecatddm {

PdoEntryProfile::PdoEntryProfile(std::shared_ptr<const EsiDescription> file, const EsiPdoEntry& entry) noexcept
    : ProfileObject(kDDObjectEntry), file_(std::move(file)), entry_(entry) {}

int32_t QX_DDM_CALL PdoEntryProfile::GetProperty(uint32_t id, uint32_t indexCount, const uint32_t*, uint32_t* type,
                                                 uint32_t* capacity, void* value) noexcept {
    // None of these properties is a list addressed by index, so a call with indices is refused
    // before the id is looked at, even for an unknown id.
    if (!HasNoIndex(indexCount)) {
        return kDDInvalidArgument;
    }
    switch (id) {
    case kDDPropertyObjectIndex:
        return WriteUInt16(entry_.index, type, capacity, value);
    case kDDPropertyEntrySubIndex:
        return WriteUInt8(entry_.subIndex, type, capacity, value);
    case kDDPropertyEntryBitLength:
        return WriteUInt32(entry_.bitLength, type, capacity, value);
    case kDDPropertyEntryName:
        return WriteText(entry_.name, type, capacity, value);
    case kDDPropertyEntryComment:
        return WriteText(entry_.comment, type, capacity, value);
    case kDDPropertyDataType:
        return WriteText(entry_.dataType, type, capacity, value);
    case kDDPropertyEntryDependsOnSlot:
        return WriteBoolean(entry_.dependsOnSlot, type, capacity, value);
    case kDDPropertyEntryDependsOnSlotGroup:
        return WriteBoolean(entry_.dependsOnSlotGroup, type, capacity, value);
    default:
        return kDDUnknownProperty;
    }
}

} // namespace qxecatddm
