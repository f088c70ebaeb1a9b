/*
 * Provides the INI code's memory functions and its one-block array. Header and elements share a
 * block, so IniListAppend may move the whole list and hands the new address back through its
 * parameter. Element addresses from IniListAt hold only until the list is next changed.
 */
#include "qx/kfe/IniList.h"

#include "qx/kfe/TaskMem.h"

#include <objbase.h>

#include <cstring>

namespace qx::kfe {

namespace {

std::uint8_t* Elements(const IniList* list) noexcept {
    return reinterpret_cast<std::uint8_t*>(const_cast<IniList*>(list)) + sizeof(IniList);
}

} // namespace

void* IniAlloc(std::size_t bytes) noexcept {
    return ::CoTaskMemAlloc(bytes);
}

void* IniRealloc(void* block, std::size_t bytes) noexcept {
    return TryTaskMemRealloc(block, bytes);
}

void IniFree(void* block) noexcept {
    TaskMemFree(block);
}

IniList* IniListCreate(std::uint32_t elementSize) noexcept {
    auto* list = static_cast<IniList*>(IniAlloc(sizeof(IniList)));
    if (list != nullptr) {
        list->capacity = 0;
        list->elementSize = elementSize;
        list->count = 0;
    }
    return list;
}

void IniListDestroy(IniList* list) noexcept {
    IniFree(list);
}

int IniListAppend(IniList** list, const void* element) noexcept {
    IniList* current = *list;
    if (current->count == current->capacity) {
        // Computed in 64 bits so that an oversized list fails the test below instead of wrapping
        // where size_t has 32 bits. With the 12-byte header, growing from two to three 4-byte
        // elements asks for 12 + 3 * 4 = 24 bytes.
        const std::uint64_t bytes =
            sizeof(IniList) + (std::uint64_t{current->capacity} + 1) * current->elementSize;
        if (bytes > SIZE_MAX) {
            return -12;
        }
        auto* grown = static_cast<IniList*>(IniRealloc(current, static_cast<std::size_t>(bytes)));
        if (grown == nullptr) {
            return -12;
        }
        current = grown;
        *list = current;
        // Raised only after the block has grown, so a failed append leaves the header true.
        ++current->capacity;
    }
    std::memcpy(Elements(current) + std::size_t{current->count} * current->elementSize, element,
                current->elementSize);
    ++current->count;
    return 0;
}

void IniListRemove(IniList* list, std::uint32_t position) noexcept {
    if (list == nullptr || position == 0 || position > list->count) {
        return;
    }
    std::uint8_t* removed = Elements(list) + std::size_t{position - 1} * list->elementSize;
    // The ranges overlap, hence memmove. Removing position 2 of 5 moves three elements; removing
    // the last moves none. Capacity stays, so a later append can reuse the slot without
    // reallocating.
    std::memmove(removed, removed + list->elementSize,
                 std::size_t{list->count - position} * list->elementSize);
    --list->count;
}

void* IniListAt(const IniList* list, std::uint32_t position) noexcept {
    if (list == nullptr || position == 0 || position > list->count) {
        return nullptr;
    }
    return Elements(list) + std::size_t{position - 1} * list->elementSize;
}

std::uint32_t IniListCount(const IniList* list) noexcept {
    return list != nullptr ? list->count : 0;
}

} // namespace qx::kfe
