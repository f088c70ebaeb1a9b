#pragma once

#include "framework/CzrIEnumFORMATETC.h"

#include <windows.h>

// The clipboard formats in which an item offers itself, in the order an item lists them: the
// item id ("QxSYX"), its identity text ("QxSYX_QXIM"), its data-transfer text ("QxRelvane") and
// OPC item name ("QxOPC") when the item class offers them, then Unicode and ANSI text.
enum class ItemClipboardFormat {
    kItemId,
    kIdentityText,
    kRelvane,
    kOpc,
};

// The number of the named format, registered with the system on every call; 0 when the system
// refuses.
CLIPFORMAT RegisterItemClipboardFormat(ItemClipboardFormat format) noexcept;

// Adds the item's formats to list in their order, each with the entry defaults (no target
// device, content aspect, every index, a global memory block). The first failure of Add is
// answered; S_OK otherwise.
HRESULT AddItemClipboardFormats(CzrIEnumFORMATETC& list, bool offersRelvane, bool offersOpc) noexcept;
