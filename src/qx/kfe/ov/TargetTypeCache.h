#pragma once

#include "qx/kfe/Guid.h"

#include <vector>

struct IovProjectItem;

namespace qx::kfe::ov {

// The item types known to be target types: a type enters once an item of it was found to
// answer IovTargetItem, and stays until the process ends. Types that did not answer are asked
// again every time. Not locked: used only from host calls on the host's user-interface thread.
class TargetTypeCache {
public:
    static TargetTypeCache& Instance();

    // True when the item's type is known, or when the item's object answers IovTargetItem (the
    // type is then entered). False for a null item or when the item's identity cannot be read.
    bool Contains(IovProjectItem* item) noexcept;

private:
    TargetTypeCache() = default;

    // Sorted in Guid order.
    std::vector<Guid> types_;
};

} // namespace qx::kfe::ov
