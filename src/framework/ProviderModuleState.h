#pragma once

#include "qx/kfe/osdep/CqxCS.h"

#include <windows.h>

#include <atomic>
#include <vector>

class CzrProvider;

// The provider bookkeeping of the loaded module, one instance per module: built on first use,
// destroyed at unload.
struct ProviderModuleState {
    // Guards current and providers.
    Tekwell::CqxCS lock;
    // The provider that the host entry hands out when no new provider is asked for.
    CzrProvider* current = nullptr;
    // The providers made on request, in the order they were registered; no references.
    std::vector<CzrProvider*> providers;
    std::atomic<ULONG> hostData{0};
    // The loaded module itself, whose folder holds the provider's files.
    std::atomic<HINSTANCE> frameworkModule{nullptr};
    std::atomic<HINSTANCE> resourceModule{nullptr};
};

ProviderModuleState& GetProviderModuleState();
