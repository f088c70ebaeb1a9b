#pragma once

#include "framework/QXIM.h"
#include "host/Project.h"

// The item object that stands for a host project item, asked for an interface.

// The item's identity and project from the item, then QueryItemObject. E_INVALIDARG when item
// or out is null or *out already holds a pointer; the failure of reading the project is
// answered as it is.
HRESULT FindRelatedProjectItem(const IID* iid, IovProjectItem* item, void** out) noexcept;

// The project's item object of the identity, queried for iid into out. E_INVALIDARG when
// project, identity or out is null or *out already holds a pointer.
HRESULT QueryItemObject(const IID* iid, IovProject* project, const QXIM* identity, void** out) noexcept;

// Whether the item's item object answers IovTargetItem; false for null.
bool IsTargetItem(IovProjectItem* item) noexcept;
