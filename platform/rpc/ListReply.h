// The list protocol of every enumerating call (see rpc/EcatRpcClient.h).
#pragma once

#include <rpc/EcatRpcClient.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace qxecatrpc {

// A capacity above 0 needs its buffers; the count is always needed.
inline bool ListArgumentsValid(uint32_t capacity, bool buffersGiven, const uint32_t* count) {
    return count != nullptr && (capacity == 0 || buffersGiven);
}

// fill(n) writes element n; it is called for the first min(size, capacity) elements only.
// Call only with arguments that ListArgumentsValid accepts.
template <class Fill>
int32_t ReplyList(size_t size, uint32_t capacity, uint32_t* count, Fill&& fill) {
    const size_t filled = std::min<size_t>(size, capacity);
    for (size_t index = 0; index < filled; ++index) {
        fill(index);
    }
    *count = static_cast<uint32_t>(size);
    return capacity == 0 || capacity >= size ? kQeRpcOk : kQeRpcBufferTooSmall;
}

} // namespace qxecatrpc
