// The device's collections: building them from the profile, and the look-up by class.
#include "model/CDeviceLogicItem.h"

#include "model/CPDOCollectionLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/LogicResult.h"

#include <memory>
#include <utility>

namespace qx::ecat::configurator::logic {

namespace {

template <typename Collection>
Collection* FindCollection(const LogicItemList& collections) noexcept {
    for (const auto& collection : collections) {
        // The cast of a null entry gives null, so empty entries are passed over; a class derived
        // from Collection matches too.
        if (auto* const found = dynamic_cast<Collection*>(collection.get())) {
            return found;
        }
    }
    return nullptr;
}

template <typename Collection>
std::int32_t AddCollectionOf(CDeviceLogicItem& owner) {
    // The collection is local until AddCollection takes it, so the early return below deletes it
    // and the owner never lists a failed one.
    auto collection = std::make_unique<Collection>(&owner);
    if (collection->GetStatus() < 0) {
        return LogicCreationFailed;
    }
    owner.AddCollection(std::move(collection));
    return LogicOk;
}

} // namespace

std::int32_t CDeviceLogicItem::AddProfileCollections() {
    const std::int32_t result = AddCollectionOf<CPDOCollectionLogicItem>(*this);
    // When the PDO collection fails, the SDO collection is not tried.
    if (result != LogicOk) {
        return result;
    }
    return AddCollectionOf<CSDOCollectionLogicItem>(*this);
}

// The item keeps ownership. RebuildFromProfile deletes the collections, so a pointer obtained here
// must not be kept across a rebuild.
CPDOCollectionLogicItem* CDeviceLogicItem::GetPDOCollection() const noexcept {
    return FindCollection<CPDOCollectionLogicItem>(GetCollections());
}

CSDOCollectionLogicItem* CDeviceLogicItem::GetSDOCollection() const noexcept {
    return FindCollection<CSDOCollectionLogicItem>(GetCollections());
}

} // namespace qx::ecat::configurator::logic
