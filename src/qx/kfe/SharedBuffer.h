#pragma once

#include <cstdint>

namespace qx::kfe {

// The block that handles of one SharedBuffer share; it and its data area come from the process
// allocator (ProcessMalloc).
struct SharedBufferBlock {
    // Handles sharing the block; changed only with interlocked operations.
    volatile long count;
    // Null while no data area was allocated.
    std::uint8_t* begin;
    std::uint32_t capacity;
    std::uint8_t* end;
};

// A reference-counted, copy-on-write byte buffer. A copy shares the block; a changing operation
// on a shared block first gives its handle a private copy, so other handles never see the change.
// An empty buffer may own no block at all.
//
// Growing operations throw std::bad_alloc when the allocator refuses and exception::OutOfRange
// when the size would pass 32 bits; the bytes of the buffer are then as they were.
//
// Handles of one block may be copied and released on different threads; the other operations of
// one handle are not synchronised.
class SharedBuffer {
public:
    SharedBuffer() noexcept = default;
    // A copy of `size` bytes; no block for 0 bytes.
    SharedBuffer(const void* data, std::uint32_t size);
    SharedBuffer(const SharedBuffer& other) noexcept;
    SharedBuffer(SharedBuffer&& other) noexcept;
    SharedBuffer& operator=(const SharedBuffer& other) noexcept;
    SharedBuffer& operator=(SharedBuffer&& other) noexcept;
    ~SharedBuffer() { Release(); }

    // 0 bytes change nothing. The bytes may lie in this buffer's own data.
    void Append(const void* data, std::uint32_t size);
    // An unshared block keeps its data area for later appends; a shared one is let go.
    void Clear() noexcept;
    // Drops this handle's reference; the handle owns no block afterwards.
    void Release() noexcept;

    // Null when the handle owns no block.
    const std::uint8_t* Data() const noexcept { return block_ != nullptr ? block_->begin : nullptr; }
    std::uint32_t Size() const noexcept {
        return block_ != nullptr ? static_cast<std::uint32_t>(block_->end - block_->begin) : 0;
    }

private:
    void MakeUnique();
    static void Reserve(SharedBufferBlock& block, std::uint32_t extra);

    SharedBufferBlock* block_ = nullptr;
};

static_assert(sizeof(SharedBuffer) == sizeof(void*));

} // namespace qx::kfe
