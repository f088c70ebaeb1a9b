#pragma once

#include "qx/kfe/StringBase.h"

#include <windows.h>

struct IovProjectItem;

// The target item above a host project item, and the target's properties.
namespace qx::kfe::ov {

// The item itself or its nearest ancestor whose item object answers IovTargetItem, into *out
// with a reference: 0 when found, 1 when the walk ran off the top (out null).
int FindTargetAncestor(IovProjectItem* item, IovProjectItem** out) noexcept;

// The target property of that name, read through the item's IovTargetItem: E_FAIL when the
// item's object does not answer it or hands out no property object, else the result of the
// target's calls (E_OUTOFMEMORY when the text cannot be stored). out changes only on S_OK.
HRESULT GetTargetProperty(IovProjectItem* item, const wchar_t* name, StringBase<wchar_t>& out) noexcept;

// "alias.name" of the item's target (the item itself or its nearest target ancestor): E_FAIL
// for a null item or when there is no target, else as GetTargetProperty.
HRESULT GetAliasName(IovProjectItem* item, StringBase<wchar_t>& out) noexcept;

} // namespace qx::kfe::ov
