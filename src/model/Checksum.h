#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

// The running checksum of one item; it starts at 0.
using ChecksumState = std::uint32_t;

// Folds the flattened form of text (its UTF-8 byte count as a little-endian u32, then the UTF-8
// bytes) into state, byte by byte through the reflected CRC-32 table of polynomial 0xEDB88320,
// without an initial or final inversion: 0. 0x80054401 when the bytes cannot be allocated; state
// is then as it was.
std::int32_t AddTextToChecksum(const qx::kfe::StringBase<wchar_t>& text, ChecksumState& state);

} // namespace qx::ecat::configurator::logic
