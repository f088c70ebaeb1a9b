#pragma once

#include "qx/kfe/StringBase.h"
#include "qx/kfe/TovricURL.h"

#include <host/Project.h>

// The variable URL of a host project item, as a drop on one of the provider's items hands it to
// a program file: the names of the items that offer variable namespaces, from below the item's
// real-time target down to the item, under the target's alias as host.
namespace qx::ecat::configurator::ov {

// The URL text of the item under the scheme (a null scheme is the empty one), for instance
// "qx.var.io://rack7/Master/Slave/Inputs-Status". Empty when the item lies under no target, an
// item on the way offers no variable namespace, or the URL classes refuse the path. site is not
// used. Throws std::bad_alloc.
qx::kfe::StringBase<wchar_t> ResolveItemVariablePath(IUnknown* site, IovProjectItem* item, const wchar_t* scheme);

// The path of this machine ("\\.\" and the names) from the target down to the item, and the
// target's "alias.name" in alias (left as it was when the walk reaches no target or the target
// gives no alias). A walk that reaches no target, meets an item without a name or one that
// offers no variable namespace gives the empty relative path. site is not used. Throws
// std::bad_alloc.
qx::kfe::TovricURL BuildItemTovricPath(IUnknown* site, IovProjectItem* item, qx::kfe::StringBase<wchar_t>& alias);

// The item that stands for the level of the path at or above the given one, into *next with a
// reference: an I/O variable's level is its parent's; an item that offers variable namespaces
// is its own level; any other item passes to the nearest namespace item above it, or to its
// target when no namespace item lies between the two. E_POINTER for a null next; E_FAIL, with
// *next null, when there is none.
HRESULT NextPathItem(IovProjectItem* item, IovProjectItem** next) noexcept;

} // namespace qx::ecat::configurator::ov
