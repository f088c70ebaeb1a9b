#pragma once

#include "qx/kfe/UniqueTaskArray.h"

// An element of an InterfaceArrayHolder; the host may leave gaps (null) in such an array.
template <class I>
void ReleaseInterfaceElement(I* element) noexcept {
    if (element != nullptr) {
        element->Release();
    }
}

// A task-allocator array of interface pointers, each holding a reference, as the host hands
// them out: every element is released, then the block is freed.
template <class I>
using InterfaceArrayHolder = qx::kfe::UniqueTaskArray<I*, &ReleaseInterfaceElement<I>>;
