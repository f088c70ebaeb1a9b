#pragma once

#include "HostDiscovery.h"
#include "HostProgramFile.h"

#include <string>
#include <vector>

class HostProject;
class HostProjectItem;

// Points the real-time target above (or at) the item at the controller: "alias.value" becomes
// the address, persisted, so that the provider's target connects there. An address that names a
// description file (ending in ".xml") stands for the controller of that file: the RPC client
// then reads its descriptions from the file's folder. False, with the reason, when the item has
// no target above it.
bool PointAtController(HostProject& project, HostProjectItem& item, const std::wstring& controller,
                       std::wstring& error);

// The copier hands its records out in an order of its own; the user reads them, and --copy all
// copies them, by adapter, position or slot: messages and the folder first, then by the number
// of the identity part, then by key.
std::vector<const HostDiscoveryRow*> ListingOrder(const HostDiscoveryDialog& dialog);

// The dialog's rows as ovhost discover --list prints them: the folder row first ("KEY  [folder]"),
// then each record indented by two spaces, its key and what it is against the project: "new",
// "matching", "different: REASON" (copying replaces what the project holds), or
// "not copyable: REASON"; a message the copier shows instead of records is "[message] TEXT".
std::wstring FormatDiscoveryRows(const HostDiscoveryDialog& dialog);

// The program files run since the index, one line each: "progress: NAME" for the progress
// dialogs, "warning: NAME" for the others, followed by the inputs the module set (" INDEX=VALUE").
std::wstring FormatProgramRuns(const std::vector<HostProgramRun>& runs, size_t from);
