#pragma once

#include "host/ResourceTreeNode.h"
#include "source/c/ovhw/Text.h"

#include <windows.h>
#include <oleauto.h>

#include <vector>

// The arrays that the resource tree's component objects hand the host: a count and a
// task-allocator block of system strings or of interface pointers (each with a reference).
// Every maker requires both outputs (E_POINTER), gives count 0 and a null block for an empty
// list, and on any allocation failure frees what it made, clears both outputs and answers
// E_OUTOFMEMORY. None throws.
namespace ovhw {

class ResTreeNode;
class ResTreeObserverSet;

HRESULT StringListToBstrArray(ULONG* count, BSTR** array, const TextList& texts) noexcept;
HRESULT InterfaceListToArray(ULONG* count, IUnknown*** array, const std::vector<IUnknown*>& pointers) noexcept;
// One new non-owning node adapter per node, of the given observer set.
HRESULT NodeListToAdapterArray(ULONG* count, IovhwResourceTreeNode*** array, const std::vector<ResTreeNode*>& nodes,
                               ResTreeObserverSet* observers) noexcept;

// Frees every string and the block, and clears both.
void FreeBstrArray(ULONG* count, BSTR** array) noexcept;
// Frees every string and the block; the count is not the caller's to keep.
void ClearBstrArray(ULONG count, BSTR* array) noexcept;

} // namespace ovhw
