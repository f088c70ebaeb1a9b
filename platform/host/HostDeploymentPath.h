#pragma once

#include <string>

class HostProjectItem;

// The host's item path of a deployment, as it names the items of a target: the target's
// text "{D532FE0C-786E-4EFA-BE34-0CC1692B653A}", then for the item and each item between it and
// its target whose item object offers deployment support, from the top down, "/:/", the item
// object's key text, "__" and the item type. Empty for an item without a target above it or
// whose item object gives no key text. Throws std::bad_alloc.
std::wstring DeploymentPathOf(const HostProjectItem& item);
