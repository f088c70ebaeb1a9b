#pragma once

#include "framework/QXIM.h"
#include "host/HostServices.h"

#include <oleauto.h>

// The item path names a project item below its target in a deployment: ItemPathRoot (the
// target, whichever it is), then for each ancestor below the nearest target, from the top
// down, "/:/" and its component, then "/:/" and the item's own component. A component is the
// item object's deployment key text, "__" and the item type GUID; an ancestor whose item object
// takes no part in deployments adds none. A target item's path is ItemPathRoot alone.
//
// services is the host services object; the items are found through its service query.
// *out is null first and holds a new system string on S_OK.

// "{D532FE0C-786E-4EFA-BE34-0CC1692B653A}"
extern const wchar_t kItemPathRoot[];
// "/:/"
extern const wchar_t kItemPathSeparator[];

// E_POINTER for a null out or identity; E_FAIL when the item cannot be found, its item object
// gives no deployment key text, or no target lies above it; E_OUTOFMEMORY.
HRESULT BuildItemPath(IovHostServices* services, const QXIM* identity, BSTR* out) noexcept;

// The path of the item's parent: the part of the item path before the item's own component.
// Failures as BuildItemPath's.
HRESULT BuildItemPathPart(IovHostServices* services, const QXIM* identity, BSTR* out) noexcept;
