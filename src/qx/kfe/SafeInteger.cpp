/*
 * Computes sizes with an overflow test suited to each operation: addition compares with the room
 * left, multiplication widens to 64 bits and doubling looks at the top bit.
 */
#include "qx/kfe/SafeInteger.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/Throw.h"

namespace qx::kfe {

SafeInteger SafeInteger::operator+(SafeInteger other) const {
    if (other.value_ > UINT32_MAX - value_) {
        QX_THROW(exception::OutOfRange());
    }
    return value_ + other.value_;
}

SafeInteger SafeInteger::operator*(SafeInteger other) const {
    const std::uint64_t product = std::uint64_t{value_} * other.value_;
    if (product > UINT32_MAX) {
        QX_THROW(exception::OutOfRange());
    }
    return static_cast<std::uint32_t>(product);
}

SafeInteger SafeInteger::Double() const {
    // 0x7FFFFFFF still doubles to 0xFFFFFFFE; 0x80000000 would shift out to 0.
    if ((value_ & 0x80000000u) != 0) {
        QX_THROW(exception::OutOfRange());
    }
    return value_ << 1;
}

} // namespace qx::kfe
