#pragma once

#include <cstdint>

namespace qx::ecat::configurator::logic {

class CCommonLogicItem;

// The process-wide set of logic items that exist right now. A logic item enters it in its
// constructor and leaves it in its destructor, so that a "_logicItemPtr" value (the 32-bit
// address of a logic item, kept by the host beyond the item's life) is only ever used while it
// names a live item.
class LiveLogicItems {
public:
    LiveLogicItems() = delete;

    // Throws std::bad_alloc when the set cannot grow.
    static void Add(const CCommonLogicItem* item);
    static void Remove(const CCommonLogicItem* item) noexcept;

    // The live item whose address value is, or null: a deleted item's old address and any other
    // value are no logic item. Only the set is read, never the memory the value points at.
    static CCommonLogicItem* Find(std::int32_t value) noexcept;
};

// The "_logicItemPtr" value of an item: its address as a signed 32-bit number.
std::int32_t ToLogicItemPtr(const CCommonLogicItem* item) noexcept;

// The live logic item of class T whose address value is; null when value names no live logic
// item or one of another class.
template <typename T>
T* ResolveLogicItem(std::int32_t value) noexcept {
    return dynamic_cast<T*>(LiveLogicItems::Find(value));
}

} // namespace qx::ecat::configurator::logic
