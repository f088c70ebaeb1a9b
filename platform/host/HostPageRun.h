#pragma once

#include "HostProgramScript.h"
#include "host/Project.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// The properties that a script's `store` parts write, in line order, with the persist flag.
using HostPageStores = std::vector<std::pair<std::wstring, HostProperty>>;

// Runs the script's calls and init-command edits in line order, as the page does while it is
// shown: each call finds its function by name in the module, takes `item` from the bag's
// "_logicItemPtr", gets its texts and arrays as handles of the host run-time engine and
// disposes of them, and every handle the module hands back, after the call. A call that must
// answer 0 and does not, or answers other than its `expect`, an edit of a command the list
// does not hold, a missing bag value, module or function end the run with kHostPageCallFailed
// and one line "NAME:LINE: what" in error; the stores so far are kept. bag may be null (a
// program file): then `item` fails. Throws std::bad_alloc.
HRESULT RunPageActions(const HostProgramScript& script, IovProjectPropertyBag* bag, HMODULE module,
                       HostPageStores& stores, std::wstring& error);
