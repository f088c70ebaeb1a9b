#pragma once

#include <string>

class HostProjectItem;

// An item's properties, one line each, ordered by key (ordinal):
//
//   "KEY" TYPE VALUE persist|runtime
//
// TYPE as in the project file (boolean, int32, uint32, int64, text); VALUE "true"/"false", a
// decimal number, or for text a double-quoted text. Key and text are quoted alike: `\"`, `\\`,
// `\n`, `\r`, `\t`, and `\uXXXX` (four hex digits, upper case) for any other unit below 0x20,
// so a line never breaks and reads back to exactly the property it shows. "persist" marks a
// property saved with the project, "runtime" one kept only while the host runs.
// Throws std::bad_alloc.
std::wstring FormatItemProperties(const HostProjectItem& item);
