#pragma once

#include <string>
#include <string_view>

class HostProject;
class HostProjectItem;

// An item's path in the project tree: the names from the top-level item down to the item,
// joined with "/". Inside a name "/" is written "\/" and "\" is written "\\", so that every
// name has one spelling and a path one reading.

// One name as a path writes it. Throws std::bad_alloc.
std::wstring EscapePathName(const std::wstring& name);
// The item's path. Throws std::bad_alloc.
std::wstring ItemPathOf(const HostProjectItem& item);
// The item of the path; of siblings with one name, the first. Null, with one line in error
// naming the path, for a path that names no item or breaks the escapes. Throws std::bad_alloc.
HostProjectItem* FindItemByPath(const HostProject& project, std::wstring_view path, std::wstring& error);
