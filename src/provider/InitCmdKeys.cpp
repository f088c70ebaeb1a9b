#include "provider/InitCmdKeys.h"

namespace qx::ecat::configurator::ov {

InitCmdKey::InitCmdKey(const wchar_t* prefix, std::uint32_t position) noexcept {
    // A prefix longer than the longest known one is cut, so that the digits always fit.
    constexpr unsigned kPrefixRoom = kCapacity - 11;
    unsigned length = 0;
    while (length < kPrefixRoom && prefix[length] != L'\0') {
        text_[length] = prefix[length];
        ++length;
    }
    wchar_t digits[10];
    unsigned count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + position % 10);
        position /= 10;
    } while (position != 0);
    while (count != 0) {
        text_[length++] = digits[--count];
    }
    text_[length] = L'\0';
}

} // namespace qx::ecat::configurator::ov
