/*
 * Checks the host's toolbar request, then hands it to the overridable builder inside the exception
 * boundary.
 */
#include "framework/CzrBatchToolbar.h"

#include "framework/BoundaryGuard.h"

HRESULT STDMETHODCALLTYPE CzrBatchToolbar::Build(DWORD_PTR first, void* second, DWORD_PTR third) noexcept
    try {
    if (second == nullptr) {
        return E_POINTER;
    }
    // The builder gets a valid position, starting at 0; its final value stays here.
    ULONG position = 0;
    return BuildBatchToolbar(first, second, third, &position);
}
QX_CATCH_RETURN()

HRESULT CzrBatchToolbar::BuildBatchToolbar(DWORD_PTR, void*, DWORD_PTR, ULONG*) {
    return S_FALSE;
}
