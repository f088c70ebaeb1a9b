#pragma once

#include "qx/kfe/StringBase.h"

#include <windows.h>

// One node of a create-new wizard's entry tree, as the wizard builds it; GetEntries turns it
// into the host's entry. The name and the icon come from their resource ids unless those say
// to use the text or handle given here.
struct CzrCreateNewRow {
    // 0: use nameText.
    ULONG nameId = 0;
    // -1: use icon.
    LONG iconId = -1;
    GUID entryId{};
    // The entry id of the parent row; zero at the top.
    GUID parentId{};
    ULONG firstValue = 0;
    // Kept with the row; the host does not get it.
    ULONG furtherValue = 0;
    ULONG secondValue = 0;
    qx::kfe::StringBase<wchar_t> nameText;
    HICON icon = nullptr;
};
