// The list protocol: capacity 0 and no buffer give the count; otherwise at most capacity
// records are filled and the count says how many.
#pragma once

#include <ddm/DeviceDescriptionManager.h>

#include <cstdint>

namespace qxecatddm {

// kDDOk with *count set, or kDDInvalidArgument. fill(i, record) writes record i of total.
template <typename Record, typename Fill>
int32_t ReplyList(uint32_t total, uint32_t capacity, Record* buffer, uint32_t* count, Fill&& fill) {
    if (count == nullptr || (capacity > 0 && buffer == nullptr)) {
        return kDDInvalidArgument;
    }
    if (capacity == 0) {
        *count = total;
        return kDDOk;
    }
    const uint32_t written = total < capacity ? total : capacity;
    for (uint32_t i = 0; i < written; ++i) {
        fill(i, buffer[i]);
    }
    *count = written;
    return kDDOk;
}

} // namespace qxecatddm
