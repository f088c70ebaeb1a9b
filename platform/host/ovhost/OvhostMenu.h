#pragma once

#include "HostMenuTarget.h"

#include <string>
#include <vector>

class HostProjectItem;

// An item's context-menu rows, one line each, rows of a submenu indented below it: a command
// row as its text, its command id ("{GROUP}:INDEX") and "enabled" or "disabled" (or the
// failure of the status query); a separator as "---"; a submenu as its text and "submenu".
// Throws std::bad_alloc.
std::wstring FormatMenuRows(const HostProjectItem& item, const std::vector<HostMenuRow>& rows);
