#include "qx/kfe/SharedBuffer.h"

#include "qx/kfe/ProcessMalloc.h"
#include "qx/kfe/SafeInteger.h"
#include "qx/kfe/UniqueResource.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qx::kfe {

namespace {

static_assert(sizeof(SharedBufferBlock) == 16, "the block layout is four 32-bit fields");

constexpr std::uint32_t kMinimumGrowth = 128;

// A fresh block with count 1 and no data area yet.
SharedBufferBlock* NewBlock() {
    auto* block = static_cast<SharedBufferBlock*>(ProcessMalloc::Instance().Alloc(sizeof(SharedBufferBlock)));
    block->count = 1;
    block->begin = nullptr;
    block->capacity = 0;
    block->end = nullptr;
    return block;
}

void FreeBlock(SharedBufferBlock* block) noexcept {
    ProcessMalloc::Instance().Free(block->begin);
    ProcessMalloc::Instance().Free(block);
}

using UniqueBlock = UniqueResource<SharedBufferBlock*, &FreeBlock>;

void Unshare(SharedBufferBlock* block) noexcept {
    if (::InterlockedDecrement(&block->count) == 0) {
        FreeBlock(block);
    }
}

} // namespace

SharedBuffer::SharedBuffer(const void* data, std::uint32_t size) {
    Append(data, size);
}

SharedBuffer::SharedBuffer(const SharedBuffer& other) noexcept : block_(other.block_) {
    if (block_ != nullptr) {
        ::InterlockedIncrement(&block_->count);
    }
}

SharedBuffer::SharedBuffer(SharedBuffer&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

SharedBuffer& SharedBuffer::operator=(const SharedBuffer& other) noexcept {
    SharedBuffer copy(other);
    std::swap(block_, copy.block_);
    return *this;
}

SharedBuffer& SharedBuffer::operator=(SharedBuffer&& other) noexcept {
    SharedBuffer taken(std::move(other));
    std::swap(block_, taken.block_);
    return *this;
}

void SharedBuffer::Append(const void* data, std::uint32_t size) {
    if (size == 0) {
        return;
    }
    // A block made here is this handle's only once the bytes are in.
    UniqueBlock fresh(block_ == nullptr ? NewBlock() : nullptr);
    if (!fresh && block_->count > 1) {
        MakeUnique();
    }
    SharedBufferBlock* block = fresh ? fresh.Get() : block_;
    // Growing may move the data area, so bytes taken from it are found again by their offset.
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const auto address = reinterpret_cast<std::uintptr_t>(bytes);
    const bool own = address >= reinterpret_cast<std::uintptr_t>(block->begin) &&
                     address < reinterpret_cast<std::uintptr_t>(block->end);
    const std::uint32_t ownOffset = own ? static_cast<std::uint32_t>(bytes - block->begin) : 0;
    Reserve(*block, size);
    if (own) {
        bytes = block->begin + ownOffset;
    }
    std::memmove(block->end, bytes, size);
    block->end += size;
    if (fresh) {
        block_ = fresh.Detach();
    }
}

void SharedBuffer::Clear() noexcept {
    if (block_ == nullptr || block_->begin == block_->end) {
        return;
    }
    if (block_->count > 1) {
        Release();
        return;
    }
    block_->end = block_->begin;
}

void SharedBuffer::Release() noexcept {
    if (block_ != nullptr) {
        Unshare(std::exchange(block_, nullptr));
    }
}

// The copy is exactly as large as the shared data; the shared block is left alone when the copy
// cannot be made.
void SharedBuffer::MakeUnique() {
    UniqueBlock copy(NewBlock());
    const std::uint32_t size = Size();
    if (size != 0) {
        SharedBufferBlock& made = *copy.Get();
        made.begin = static_cast<std::uint8_t*>(ProcessMalloc::Instance().Alloc(size));
        std::memcpy(made.begin, block_->begin, size);
        made.capacity = size;
        made.end = made.begin + size;
    }
    Unshare(std::exchange(block_, copy.Detach()));
}

void SharedBuffer::Reserve(SharedBufferBlock& block, std::uint32_t extra) {
    const std::uint32_t size = static_cast<std::uint32_t>(block.end - block.begin);
    const std::uint32_t needed = (SafeInteger(size) + extra).Value();
    if (needed <= block.capacity) {
        return;
    }
    const std::uint64_t grown = std::uint64_t{needed} + std::max(needed / 10, kMinimumGrowth);
    const std::uint32_t capacity = grown > UINT32_MAX ? needed : static_cast<std::uint32_t>(grown);
    // A first data area is allocated, not reallocated from null: Wine's allocator miscounts a
    // reallocation of null while an IMallocSpy is registered.
    ProcessMalloc& malloc = ProcessMalloc::Instance();
    auto* area = static_cast<std::uint8_t*>(block.begin == nullptr ? malloc.Alloc(capacity)
                                                                   : malloc.Realloc(block.begin, capacity));
    block.begin = area;
    block.capacity = capacity;
    block.end = area + size;
}

} // namespace qx::kfe
