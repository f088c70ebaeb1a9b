#pragma once

#include "framework/QXIM.h"

#include <host/Project.h>
#include <host/ProviderFramework.h>

#include <oleauto.h>

namespace qx::ecat::configurator::ov {

// Item paths (the target's text, then one "KEY__{TYPE}" component per item with deployment
// support, joined by "/:/") resolved back to project items. An item without deployment support
// has no component: the search looks through it, but only after every item beside it failed.

// The path cut at every "/:/" into a task-allocator array of system strings (an empty path
// gives none; a path ending in "/:/" an empty last component). E_POINTER; E_OUTOFMEMORY with
// count 0.
HRESULT SplitItemPath(const wchar_t* path, ULONG* count, BSTR** components) noexcept;

// The project item that the path names, below the target (the first component stands for the
// target and is not read), queried for the host project item interface into *item. E_POINTER
// for a null out; the split's failure; E_FAIL for a path without components, a target that
// is not found, or a component that matches no item.
HRESULT FindItemByPathComponents(IzrProviderSite* site, const QXIM* target, const wchar_t* path,
                                 IovProjectItem** item) noexcept;

// The project item that holds the path's item: FindItemByPathComponents of the text before the
// last "/:/" (of the whole path when it has none, which names the target).
HRESULT FindItemByPath(IzrProviderSite* site, const QXIM* target, const wchar_t* path, IovProjectItem** item) noexcept;

// The child of the enumerator (or, failing that, an item below a child without deployment
// support) that matches the component, with a reference; *item stays null when none does.
void FindItemByPathRecursive(IzrProviderSite* site, IovEnumProjectItem* children, const wchar_t* component,
                             IovProjectItem** item) noexcept;

} // namespace qx::ecat::configurator::ov
