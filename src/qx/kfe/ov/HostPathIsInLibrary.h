#pragma once

#include <ovrt/HostRuntime.h>

#include <cstdint>

namespace qx::kfe::ov {

// Non-zero when the path names something that exists (the engine's "FExists" answer, 1 for a
// file, 2 for a folder), or 1 when a host archive holds it as a member of its folder or a host
// library among its ancestors holds it. 0 for a null pointer or path. Never throws.
std::int32_t HostPathIsInLibrary(const HostPath* path) noexcept;

} // namespace qx::kfe::ov
