#pragma once

#include "provider/CBasePeekItem.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {

// The shared steps of the shadows' event handlers. An observer advised on an item also hears
// of items of its types below it (an FPGA target below a target, a module below a module), so
// each handler acts only on events of its own item.

// Whether the item is the shadow's own host item (same item id).
bool ConcernsOwnItem(const CBasePeekItem& shadow, IovProjectItem* item) noexcept;

// Whether the host item is not being closed: only then may an observer take its registration
// back (a closing project drops every registration itself).
bool MayUnadvise(IovProjectItem* item) noexcept;

} // namespace qx::ecat::configurator::ov
