#pragma once

#include "HostMenuTarget.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HostProjectItem;

// The host's requests of an item's commands and context menu, sent to the item object's item
// UI (IzrItemUI). An item without one answers E_NOINTERFACE.

// The rows the item object adds to its context menu, in their order.
HRESULT BuildItemMenu(const HostProjectItem& item, std::vector<HostMenuRow>& rows) noexcept;
// Whether the command is enabled: the host asks with the enabled flag set, as it shows a
// command enabled unless the item clears the flag. The query's failure is answered as it is.
HRESULT QueryCommandEnabled(const HostProjectItem& item, const CzrCommandId& command, bool& enabled) noexcept;
// The item object's answer to the command; S_FALSE means that nothing handled it.
HRESULT ExecuteItemCommand(const HostProjectItem& item, const CzrCommandId& command) noexcept;

// "{GROUP-GUID}:INDEX", the group upper-case and the index decimal. Throws std::bad_alloc.
std::wstring CommandIdText(const CzrCommandId& command);
// The identity of that text form (digits of either case); nothing for any other text.
std::optional<CzrCommandId> ReadCommandIdText(std::wstring_view text) noexcept;
