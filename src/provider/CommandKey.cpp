/*
 * Orders command map keys so that looking up a single index finds the entry whose range holds it.
 */
#include "provider/CommandKey.h"

#include <cstring>

namespace qx::ecat::configurator::ov {

bool GuidBytesLess::operator()(const GUID& a, const GUID& b) const noexcept {
    return std::memcmp(&a, &b, sizeof(GUID)) < 0;
}

bool CmdKeyLess::operator()(const CommandKey& x, const CommandKey& y) const noexcept {
    const int order = std::memcmp(&x.command.group, &y.command.group, sizeof(GUID));
    if (order != 0) {
        return order < 0;
    }
    // Within one group, overlapping ranges count as equal: with [10, 19] stored, the search key
    // [15, 15] lies neither before nor after it, so find returns that entry.
    return x.last < y.first;
}

} // namespace qx::ecat::configurator::ov
