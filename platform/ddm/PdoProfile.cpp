/*
 * Answers property queries for one PDO and hands out its entries as child objects. Both read the
 * shared description, and a child receives the same shared pointer, so it stays usable after this
 * object is gone.
 */
#include "PdoProfile.h"

#include "PdoEntryProfile.h"

#include "DdmCallGuard.h"
#include "PropertyIndex.h"
#include "PropertyValue.h"

namespace qxecatddm {

// pdo must lie inside the description that file holds; the object keeps a reference, not a copy.
PdoProfile::PdoProfile(std::shared_ptr<const EsiDescription> file, const EsiPdo& pdo) noexcept
    : ProfileObject(kDDObjectPdo), file_(std::move(file)), pdo_(pdo) {}

int32_t QX_DDM_CALL PdoProfile::GetProperty(uint32_t id, uint32_t indexCount, const uint32_t*, uint32_t* type,
                                            uint32_t* capacity, void* value) noexcept try {
    if (!HasNoIndex(indexCount)) {
        return kDDInvalidArgument;
    }
    switch (id) {
    case kDDPropertyPdoFixed:
        return WriteBoolean(pdo_.fixed, type, capacity, value);
    case kDDPropertyPdoSyncManager:
        return WriteUInt8(pdo_.syncManager, type, capacity, value);
    case kDDPropertyPdoNotBuilt:
        // Written as a byte of 1 or 0, unlike the other flags here, which go through WriteBoolean.
        return WriteUInt8(pdo_.overwrittenByModule ? 1 : 0, type, capacity, value);
    case kDDPropertyPdoMandatory:
        return WriteBoolean(pdo_.mandatory, type, capacity, value);
    case kDDPropertyPdoExcludes:
        return WriteUInt32List(pdo_.excludes, type, capacity, value);
    case kDDPropertyPdoName:
        return WriteText(pdo_.name, type, capacity, value);
    case kDDPropertyPdoIndex:
        return WriteUInt16(pdo_.index, type, capacity, value);
    case kDDPropertyPdoEntryCount:
        // The count bounds GetChild: with 3 entries, the numbers 0 to 2 are valid.
        return WriteUInt32(static_cast<uint32_t>(pdo_.entries.size()), type, capacity, value);
    case kDDPropertyPdoIsTx:
        return WriteBoolean(pdo_.isTx, type, capacity, value);
    case kDDPropertyPdoDependsOnSlot:
        return WriteBoolean(pdo_.dependsOnSlot, type, capacity, value);
    case kDDPropertyPdoDependsOnSlotGroup:
        return WriteBoolean(pdo_.dependsOnSlotGroup, type, capacity, value);
    default:
        return kDDUnknownProperty;
    }
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL PdoProfile::GetChild(uint32_t index, DeviceProfile** child) noexcept try {
    // Checked first, as the next step writes through the pointer; from there on the caller finds
    // null after any failure.
    if (child == nullptr) {
        return kDDInvalidArgument;
    }
    *child = nullptr;
    // Lets a caller walk the entries without asking for the count, stopping at kDDNotFound.
    if (index >= pdo_.entries.size()) {
        return kDDNotFound;
    }
    *child = new PdoEntryProfile(file_, pdo_.entries[index]);
    return kDDOk;
} QX_DDM_CATCH_RETURN()

} // namespace qxecatddm
