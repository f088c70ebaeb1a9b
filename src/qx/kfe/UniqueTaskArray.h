#pragma once

#include "qx/kfe/TaskMem.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace qx::kfe {

// Sole owner of a task-allocator array, the form in which the host and the module hand each
// other lists: a block of Count() elements and its count, which always go together (no block
// means count 0, whatever a callee wrote through CountAddress).
//
// What is held is released exactly once, when the owner is destroyed or reset and before
// Receive: ReleaseElement runs on each of the Count() elements, then the block is freed. Arrays
// of plain records (GUIDs, numbers) leave ReleaseElement out. ReleaseElement must accept an
// element of zero bytes: that is what TryAllocate fills the block with, so an array that fails
// half-way through filling releases the filled elements and passes over the rest.
//
// Detach hands the block and the count out together and leaves the owner empty; the receiver
// (the host, for an out-parameter) then frees both.
//
// Elements are the host's C layouts, which own their parts by pointer, so they move bytewise
// (TryAppend).
template <typename Element, auto ReleaseElement = nullptr>
class UniqueTaskArray {
public:
    UniqueTaskArray() noexcept = default;
    UniqueTaskArray(UniqueTaskArray&& other) noexcept { other.Detach(&block_, &count_); }
    UniqueTaskArray& operator=(UniqueTaskArray&& other) noexcept {
        if (this != &other) {
            Reset();
            other.Detach(&block_, &count_);
        }
        return *this;
    }
    UniqueTaskArray(const UniqueTaskArray&) = delete;
    UniqueTaskArray& operator=(const UniqueTaskArray&) = delete;
    ~UniqueTaskArray() { Reset(); }

    // Releases what is held, then holds count zeroed elements (nothing for a count of 0). False,
    // holding nothing, when the size does not fit in 32 bits or the allocator refuses.
    bool TryAllocate(std::size_t count) noexcept {
        Reset();
        if (count == 0) {
            return true;
        }
        if (count > kMaxBytes / sizeof(Element)) {
            return false;
        }
        void* block = TryTaskMemAlloc(count * sizeof(Element));
        if (block == nullptr) {
            return false;
        }
        std::memset(block, 0, count * sizeof(Element));
        block_ = static_cast<Element*>(block);
        count_ = static_cast<ULONG>(count);
        return true;
    }

    // Moves the other array's elements behind this one's; the other is empty after. False, both
    // arrays as they were, when the grown size does not fit in 32 bits or the allocator refuses.
    bool TryAppend(UniqueTaskArray&& other) noexcept {
        if (other.Count() == 0) {
            other.Reset();
            return true;
        }
        if (Count() == 0) {
            *this = std::move(other);
            return true;
        }
        const std::size_t count = static_cast<std::size_t>(count_) + other.count_;
        if (count < count_ || count > kMaxBytes / sizeof(Element)) {
            return false;
        }
        void* grown = TryTaskMemRealloc(block_, count * sizeof(Element));
        if (grown == nullptr) {
            return false;
        }
        block_ = static_cast<Element*>(grown);
        std::memcpy(static_cast<void*>(block_ + count_), other.block_, other.count_ * sizeof(Element));
        count_ = static_cast<ULONG>(count);
        // The moved elements now belong to this array: only the other's block goes.
        TaskMemFree(other.block_);
        other.block_ = nullptr;
        other.count_ = 0;
        return true;
    }

    Element* Get() const noexcept { return block_; }
    ULONG Count() const noexcept { return block_ != nullptr ? count_ : 0; }
    Element& operator[](std::size_t index) const noexcept { return block_[index]; }
    Element* begin() const noexcept { return block_; }
    Element* end() const noexcept { return block_ + Count(); }

    // Takes over a block of count elements from elsewhere, after releasing what is held.
    void Reset(Element* block = nullptr, ULONG count = 0) noexcept {
        if (block_ != nullptr) {
            if constexpr (!std::is_null_pointer_v<decltype(ReleaseElement)>) {
                for (ULONG i = 0; i < count_; ++i) {
                    std::invoke(ReleaseElement, block_[i]);
                }
            }
            TaskMemFree(block_);
        }
        block_ = block;
        count_ = count;
    }

    // For the out-parameters of a callee that hands out an array: releases what is held first.
    Element** Receive() noexcept {
        Reset();
        return &block_;
    }
    ULONG* CountAddress() noexcept { return &count_; }

    // Hands the block and its count to the caller, who frees them; writes null and 0 when
    // nothing is held.
    void Detach(Element** block, ULONG* count) noexcept {
        *count = Count();
        *block = block_;
        block_ = nullptr;
        count_ = 0;
    }

private:
    // The largest block: a size of 0xFFFFFFFF is what a wrapped size computation gives.
    static constexpr std::size_t kMaxBytes = 0xFFFFFFFE;

    Element* block_ = nullptr;
    ULONG count_ = 0;
};

} // namespace qx::kfe
