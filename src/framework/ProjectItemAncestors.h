#pragma once

#include "framework/CqxComPtr.h"
#include "host/Project.h"

#include <vector>

// Walks up a host project item's parents. Items found are handed out with a reference; every
// out pointer is null first and stays null unless something was found.

// The item's parent, null at the top or when the item answers no parent.
CqxComPtr<IovProjectItem> GetParentItem(IovProjectItem* item) noexcept;

// The nearest ancestor (the item itself not counted) whose item object answers iid, into out
// when out is given. S_OK when one was found, S_FALSE when none qualifies (also for a null item).
HRESULT WalkParents(IovProjectItem* item, const IID* iid, IovProjectItem** out) noexcept;

// The item itself when it is a target item (S_OK), else WalkParents for IovTargetItem.
HRESULT FindAncestorByInterface(IovProjectItem* item, IovProjectItem** out) noexcept;

// The IovTargetItem of the nearest target ancestor (never of the item itself). E_INVALIDARG when
// there is no target ancestor.
HRESULT FindAncestorByInterfaceRelease(IovProjectItem* item, IovTargetItem** out) noexcept;

// Whether both items are there and have equal identities. An identity that cannot be read
// makes them unequal.
bool ProjectItemsEqual(IovProjectItem* a, IovProjectItem* b) noexcept;

// Whether the item's type is one of the list's; false when its identity cannot be read.
bool ItemTypeInList(const std::vector<GUID>& types, IovProjectItem* item) noexcept;

// Whether an ancestor (never the item itself) has one of the types; the nearest one goes into
// out when out is given and still null.
bool FindAncestorOfTypes(IovProjectItem* item, const std::vector<GUID>& types, IovProjectItem** out) noexcept;
// FindAncestorOfTypes with the one type. Answers false, with out untouched, when the list
// cannot be made.
bool FindAncestorOfType(IovProjectItem* item, const GUID* type, IovProjectItem** out) noexcept;
