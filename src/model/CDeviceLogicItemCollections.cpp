// The device's look-up of its collections by class.
#include "model/CDeviceLogicItem.h"

#include "model/CPDOCollectionLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"

namespace qx::ecat::configurator::logic {

namespace {

template <typename Collection>
Collection* FindCollection(const LogicItemList& collections) noexcept {
    for (const auto& collection : collections) {
        if (auto* const found = dynamic_cast<Collection*>(collection.get())) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

CPDOCollectionLogicItem* CDeviceLogicItem::GetPDOCollection() const noexcept {
    return FindCollection<CPDOCollectionLogicItem>(GetCollections());
}

CSDOCollectionLogicItem* CDeviceLogicItem::GetSDOCollection() const noexcept {
    return FindCollection<CSDOCollectionLogicItem>(GetCollections());
}

} // namespace qx::ecat::configurator::logic
