#pragma once

#include <guiddef.h>

#include <vector>

// The host's real-time target item types, under which a provider's masters may stand.
const std::vector<GUID>& HostRealTimeTargetTypes();
