/*
 * Folds a text's flattened bytes into a running CRC-32 state, using a table built at compile time.
 */
#include "model/Checksum.h"

#include "model/LogicResult.h"
#include "qx/kfe/TaskMem.h"

#include <array>
#include <new>

namespace qx::ecat::configurator::logic {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t index = 0; index < 256; ++index) {
        std::uint32_t value = index;
        for (int bit = 0; bit < 8; ++bit) {
            // Index 1 is odd, so its first step gives 0xEDB88320; seven more steps lead to
            // 0x77073096, the value asserted below.
            value = (value & 1) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        table[index] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrc32Table = MakeCrc32Table();
static_assert(kCrc32Table[1] == 0x77073096u && kCrc32Table[255] == 0x2D02EF8Du);

} // namespace

std::int32_t AddTextToChecksum(const qx::kfe::StringBase<wchar_t>& text, ChecksumState& state) {
    const std::uint32_t size = text.FlattenedSize();
    qx::kfe::UniqueTaskMem block;
    try {
        block.Reset(qx::kfe::TaskMemAlloc(size));
    } catch (const std::bad_alloc&) {
        return LogicOutOfMemory;
    }
    std::uint8_t* const bytes = static_cast<std::uint8_t*>(block.Get());
    std::uint8_t* cursor = bytes;
    // Flatten moves cursor past the last byte written, and the loop below stops there.
    text.Flatten(cursor, bytes + size);

    std::uint32_t crc = state;
    for (const std::uint8_t* at = bytes; at != cursor; ++at) {
        // From state 0, a byte of 1 selects table entry 1 and gives 0x77073096. The local crc
        // reaches state only after the whole text is folded.
        crc = (crc >> 8) ^ kCrc32Table[(crc ^ *at) & 0xFF];
    }
    state = crc;
    return LogicOk;
}

} // namespace qx::ecat::configurator::logic
