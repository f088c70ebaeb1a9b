// Expat takes a UTF-16 high surrogate together with whatever unit follows it, so a file with an
// unpaired surrogate would come out with a changed character instead of being refused as every
// other broken sequence is. The check runs over the raw bytes before expat sees them; only
// files that begin as UTF-16 pay for it.
#pragma once

#include <cstddef>
#include <optional>

namespace qxecatddm {

class Utf16Check {
public:
    // Looks at the first bytes of a file: a byte-order mark or "<?" in either byte order.
    void Begin(const char* bytes, size_t size) noexcept;
    bool Active() const noexcept { return active_; }

    // Follows the next bytes of the file (blocks in order, any split). Answers the 1-based line
    // of the first unpaired surrogate, or nothing. A last call with end set refuses a high
    // surrogate that ends the file.
    std::optional<unsigned long> Follow(const char* bytes, size_t size, bool end) noexcept;

private:
    bool active_ = false;
    bool bigEndian_ = false;
    bool haveByte_ = false;
    unsigned char firstByte_ = 0;
    bool pendingHigh_ = false;
    unsigned long line_ = 1;
};

} // namespace qxecatddm
