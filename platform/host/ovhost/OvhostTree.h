#pragma once

#include <string>

class HostProject;
struct IzrProvider;

// The project's items below its top item, one line each, indented by depth: name, type name
// (the provider's for its own types, the host's for its own, else the type GUID), item id and
// the item's state.
std::wstring FormatProjectTree(const HostProject& project, IzrProvider* provider);
