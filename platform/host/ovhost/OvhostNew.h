#pragma once

#include "HostCreateNew.h"

#include <string>

// The "New" dialog's rows as ovhost new --list prints them: one a line, the row's key (what
// ovhost new takes as ROW), then "  [folder]" for a row that only groups others or
// "  [disabled]" for one the user cannot choose.
std::wstring FormatNewRows(const HostNewDialog& dialog);
