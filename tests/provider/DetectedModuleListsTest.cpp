// The two parallel lists of detected modules: dropping a slot's entry keeps the lists paired.

#include "discovery/DiscoveredModules.h"

#include <gtest/gtest.h>

namespace {

using qx::ecat::configurator::ov::DetectedModules;
using qx::ecat::configurator::ov::DetectedSlots;
using qx::ecat::configurator::ov::RemoveSlotEntry;

DetectedModuleRecord Product(std::uint32_t code) {
    DetectedModuleRecord record{};
    record.productCode = code;
    return record;
}

TEST(DetectedModuleListsTest, RemoveSlotEntryDropsTheFirstEntryOfTheSlotFromBothLists) {
    const struct {
        std::uint16_t slot;
        DetectedSlots slots;
        std::vector<std::uint32_t> products;
    } cases[] = {
        {9, {1, 3, 3}, {11, 13, 23}},
        // Only the first of two entries of the slot goes.
        {3, {1, 9, 3}, {11, 19, 23}},
        {1, {3, 9, 3}, {13, 19, 23}},
        {7, {1, 3, 9, 3}, {11, 13, 19, 23}},
    };
    for (const auto& c : cases) {
        DetectedModules records = {Product(11), Product(13), Product(19), Product(23)};
        DetectedSlots slots = {1, 3, 9, 3};
        RemoveSlotEntry(c.slot, records, slots);
        EXPECT_EQ(c.slots, slots) << c.slot;
        std::vector<std::uint32_t> products;
        for (const DetectedModuleRecord& record : records) {
            products.push_back(record.productCode);
        }
        EXPECT_EQ(c.products, products) << c.slot;
    }
}

} // namespace
