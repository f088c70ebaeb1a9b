/*
 * Joins raw bytes into UTF-16 units and checks that high and low surrogates come strictly in
 * pairs. Begin resets the state and picks the byte order; Follow then carries a half unit, a
 * pending high surrogate and the line count from one block to the next.
 */
#include "Utf16Check.h"

namespace qxecatddm {

void Utf16Check::Begin(const char* bytes, size_t size) noexcept {
    *this = Utf16Check{};
    if (size < 2) {
        return;
    }
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == '<' && b1 == 0)) {
        active_ = true;
    } else if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '<')) {
        active_ = true;
        bigEndian_ = true;
    }
}

std::optional<unsigned long> Utf16Check::Follow(const char* bytes, size_t size, bool end) noexcept {
    if (!active_) {
        return std::nullopt;
    }
    for (size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!haveByte_) {
            firstByte_ = byte;
            haveByte_ = true;
            continue;
        }
        haveByte_ = false;
        const unsigned unit = bigEndian_ ? (firstByte_ << 8) | byte : (byte << 8) | firstByte_;
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // Catches both faults at once: D83D followed by 0041 leaves a high surrogate without its
        // partner, and DE00 with nothing pending is a low one on its own.
        if (pendingHigh_ != low) {
            return line_;
        }
        pendingHigh_ = high;
        if (unit == '\n') {
            ++line_;
        }
    }
    if (end && pendingHigh_) {
        return line_;
    }
    return std::nullopt;
}

} // namespace qxecatddm
