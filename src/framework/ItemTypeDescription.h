#pragma once

#include "qx/kfe/UniqueTaskArray.h"

#include <windows.h>
#include <oleauto.h>

#include <cstddef>

// One entry of the item-type description list that the provider hands to the host (28 bytes,
// the host's layout).
struct ItemTypeDescription {
    // Owned.
    BSTR typeName;
    GUID type;
    // Owned task-allocator block of furtherTypeCount GUIDs; null when the count is 0.
    GUID* furtherTypes;
    ULONG furtherTypeCount;

    // All 28 bytes zero.
    ItemTypeDescription() noexcept;
    // A copy of the name (up to its first NUL), the type and the further types. Throws
    // std::bad_alloc when a part cannot be allocated; nothing is left allocated then.
    ItemTypeDescription(const ItemTypeDescription& other);
    // Takes over the other record's name and further types; the other record is zero after.
    ItemTypeDescription(ItemTypeDescription&& other) noexcept;
    // Copies into a temporary first, so a failure leaves this record as it was.
    ItemTypeDescription& operator=(const ItemTypeDescription& other);
    ItemTypeDescription& operator=(ItemTypeDescription&& other) noexcept;
    ~ItemTypeDescription() { Clear(); }

    // Frees the name and the further types, then zeroes all 28 bytes.
    void Clear() noexcept;

private:
    void Zero() noexcept;
    void TakeFrom(ItemTypeDescription& other) noexcept;
};

static_assert(sizeof(ItemTypeDescription) == 28);
static_assert(offsetof(ItemTypeDescription, typeName) == 0);
static_assert(offsetof(ItemTypeDescription, type) == 4);
static_assert(offsetof(ItemTypeDescription, furtherTypes) == 20);
static_assert(offsetof(ItemTypeDescription, furtherTypeCount) == 24);

// A task-allocator array of descriptions, each cleared with the array.
using UniqueItemTypeDescriptionArray = qx::kfe::UniqueTaskArray<ItemTypeDescription, &ItemTypeDescription::Clear>;
