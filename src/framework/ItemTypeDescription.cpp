/*
 * Gives the record value semantics over two owned blocks, a system string and a task-allocator
 * array. Constructors zero the raw fields before anything else, and both assignments clear the old
 * blocks before TakeFrom moves new ones in, so each block has one owner at a time.
 */
#include "framework/ItemTypeDescription.h"

#include "framework/FurtherTypes.h"

#include <objbase.h>

#include <new>

ItemTypeDescription::ItemTypeDescription() noexcept {
    Zero();
}

ItemTypeDescription::ItemTypeDescription(const ItemTypeDescription& other) {
    Zero();
    if (other.typeName != nullptr) {
        typeName = ::SysAllocString(other.typeName);
        if (typeName == nullptr) {
            throw std::bad_alloc();
        }
    }
    type = other.type;
    if (other.furtherTypes != nullptr && other.furtherTypeCount > 0) {
        furtherTypes = CopyFurtherTypes(other.furtherTypes, other.furtherTypeCount);
        if (furtherTypes == nullptr) {
            // A constructor that throws gets no destructor call, so the name allocated above has
            // to be freed here.
            Clear();
            throw std::bad_alloc();
        }
        // Set only once the array exists, so a count never stands without its block.
        furtherTypeCount = other.furtherTypeCount;
    }
}

ItemTypeDescription::ItemTypeDescription(ItemTypeDescription&& other) noexcept {
    Zero();
    TakeFrom(other);
}

ItemTypeDescription& ItemTypeDescription::operator=(const ItemTypeDescription& other) {
    if (this != &other) {
        ItemTypeDescription copy(other);
        Clear();
        TakeFrom(copy);
    }
    return *this;
}

ItemTypeDescription& ItemTypeDescription::operator=(ItemTypeDescription&& other) noexcept {
    if (this != &other) {
        Clear();
        TakeFrom(other);
    }
    return *this;
}

void ItemTypeDescription::Clear() noexcept {
    if (typeName != nullptr) {
        ::SysFreeString(typeName);
    }
    if (furtherTypes != nullptr) {
        ::CoTaskMemFree(furtherTypes);
    }
    Zero();
}

void ItemTypeDescription::Zero() noexcept {
    typeName = nullptr;
    type = GUID{};
    furtherTypes = nullptr;
    furtherTypeCount = 0;
}

// Overwrites the fields without freeing them, so this record must be zeroed or cleared beforehand.
void ItemTypeDescription::TakeFrom(ItemTypeDescription& other) noexcept {
    typeName = other.typeName;
    type = other.type;
    furtherTypes = other.furtherTypes;
    furtherTypeCount = other.furtherTypeCount;
    other.Zero();
}
