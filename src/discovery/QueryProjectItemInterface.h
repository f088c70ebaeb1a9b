#pragma once

#include <unknwn.h>

// The provider's item object that stands for a host project item, queried for iid: the item's
// project finds the object by the item's identity record. *out is null first and stays null
// unless the query answers. The answer is the first failing step's result (E_NOINTERFACE when
// the item is no IovProjectItem, E_FAIL when the host hands out no project or no object), else
// the query's. The first argument is not read; it keeps the callers' form of the call.
HRESULT QueryProjectItemInterface(const void* unused, IUnknown* hostItem, const IID& iid, void** out) noexcept;
