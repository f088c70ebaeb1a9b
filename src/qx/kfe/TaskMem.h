#pragma once

#include "qx/kfe/UniqueResource.h"

#include <cstddef>

namespace qx::kfe {

// The component task allocator (CoTaskMem*). Blocks from here may be handed to the host, which
// frees them with CoTaskMemFree.

// Throws std::bad_alloc (text "bad allocation") when the allocator answers null.
void* TaskMemAlloc(std::size_t bytes);

// Answers null when the allocator refuses.
void* TryTaskMemAlloc(std::size_t bytes) noexcept;

// Throws std::bad_alloc when the allocator answers null for a non-zero size; the block is then
// untouched and still owned by the caller.
void* TaskMemRealloc(void* block, std::size_t bytes);

// Answers null when the allocator refuses; the block is then untouched.
void* TryTaskMemRealloc(void* block, std::size_t bytes) noexcept;

// A null block is ignored.
void TaskMemFree(void* block) noexcept;

using UniqueTaskMem = UniqueResource<void*, &TaskMemFree>;

} // namespace qx::kfe
