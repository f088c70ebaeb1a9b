#pragma once

#include "framework/CqxComPtr.h"
#include "host/ProviderFramework.h"

#include <vector>

// The build of the menu, context-menu, toolbar and status-bar parts of an item object: the
// part's own builder adds its rows with a running position that starts at 0, then every routed
// target builds with the routed flag (0x2) added. Neither answer matters. E_POINTER for a null
// target.
template <class I, class Builder>
HRESULT BuildMenuPart(ULONG flags, IzrMenuTarget* target, const std::vector<CqxComPtr<I>>& routed,
                      Builder build) {
    constexpr ULONG kRoutedBuild = 0x2;
    if (target == nullptr) {
        return E_POINTER;
    }
    ULONG position = 0;
    build(flags, target, &position);
    for (const CqxComPtr<I>& part : routed) {
        part->Build(flags | kRoutedBuild, target);
    }
    return S_OK;
}
