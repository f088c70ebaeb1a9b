#pragma once

#include "host/ProviderFrameworkRecords.h"
#include "qx/kfe/StringBase.h"

#include <windows.h>

// One row of a menu, context menu, toolbar or status bar as an item class builds it;
// AddMenuEntry turns it into the host's menu item descriptor. A text, second text or icon given
// directly is used instead of its resource id.
struct CzrMenuEntry {
    enum Kind : ULONG { kCommand = 0, kSeparator = 1, kSubmenu = 2 };
    // Not shown when a build is passed on through a router.
    static constexpr ULONG kNotRouted = 0x4;

    CzrCommandId command{};
    // The submenu row that holds the entry; the null identity at the top level.
    CzrCommandId parent{};
    LONG textId = -1;
    LONG secondTextId = -1;
    LONG iconId = -1;
    ULONG kind = kCommand;
    ULONG position = 0;
    // 0: no group.
    ULONG group = 0;
    ULONG order = 0;
    ULONG flags = 0;
    qx::kfe::StringBase<wchar_t> text;
    qx::kfe::StringBase<wchar_t> secondText;
    HICON icon = nullptr;
};
