#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::kfe {

// The INI reader's heap is the task allocator, used without exceptions: every failure is the
// reader's result code -12.
void* IniAlloc(std::size_t bytes) noexcept;
// Null when refused; the block is then untouched.
void* IniRealloc(void* block, std::size_t bytes) noexcept;
// A null block is ignored.
void IniFree(void* block) noexcept;

// A growable array of fixed-size elements in one heap block: this header, then the elements.
// Elements are addressed by position from 1.
struct IniList {
    std::uint32_t capacity;
    std::uint32_t elementSize;
    std::uint32_t count;
};

// Null when memory is exhausted.
IniList* IniListCreate(std::uint32_t elementSize) noexcept;
// Frees the block only, not what the elements point to. A null list is accepted.
void IniListDestroy(IniList* list) noexcept;
// Copies the element to the end; a full list grows by one element, so *list may move. Answers 0,
// or -12 with the list unchanged.
int IniListAppend(IniList** list, const void* element) noexcept;
// Moves the later elements down. A position outside 1..count is ignored.
void IniListRemove(IniList* list, std::uint32_t position) noexcept;
// Null for a position outside 1..count.
void* IniListAt(const IniList* list, std::uint32_t position) noexcept;
// 0 for a null list.
std::uint32_t IniListCount(const IniList* list) noexcept;

// For lists of pointers, which is all the reader keeps.
template <typename T>
T* IniListPointerAt(const IniList* list, std::uint32_t position) noexcept {
    void* element = IniListAt(list, position);
    return element != nullptr ? *static_cast<T**>(element) : nullptr;
}

} // namespace qx::kfe
