#pragma once

#include "framework/CzrCreateNewRow.h"

#include <windows.h>

class CzrProvider;

namespace qx::ecat::configurator::ov {

// The row values that the host reads from a wizard's entries: the item mark (first value) says
// whether choosing the entry creates an item, the entry flags (second value) how it is shown.
inline constexpr ULONG kRowFolder = 0;
inline constexpr ULONG kRowCreates = 1;
inline constexpr ULONG kRowPlain = 0;
inline constexpr ULONG kRowSelectable = 0x10;
// Shown, but it cannot be chosen.
inline constexpr ULONG kRowDisabled = 0x10000000;

// The icon that the owner's host services give for the image file; null without host services
// or when they have no such image. The icon belongs to the host. Throws std::bad_alloc.
HICON LoadWizardImage(CzrProvider* owner, const wchar_t* imageName);

// A row named by a string id of the module's table, with an icon handle.
CzrCreateNewRow MakeStringRow(ULONG nameId, HICON icon, const GUID& entryId, const GUID& parentId,
                              ULONG itemMark, ULONG entryFlags);

} // namespace qx::ecat::configurator::ov
