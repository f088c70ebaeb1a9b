#pragma once

#include <string>

class HostProject;
struct IzrProvider;

// The project's items below its top item, one line each, indented by depth: name, type name
// (the provider's for its own types, the host's for its own, "real-time target" and "I/O
// variable", else the type GUID), item id and the item's state: "bound" or "unbound" (with the
// refusal of an item object that would not bind), then "valid" or why not when the item object
// validates its item, then "linked" when the item carries a logic item.
std::wstring FormatProjectTree(const HostProject& project, IzrProvider* provider);
