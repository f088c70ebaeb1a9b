/*
 * Build hands BuildMenuPart the routed targets and a callback into the virtual BuildToolbarItems,
 * so a derived class adds its rows by overriding that one method.
 */
#include "framework/CzrToolbar.h"

#include "framework/BoundaryGuard.h"
#include "framework/MenuPartBuild.h"

HRESULT STDMETHODCALLTYPE CzrToolbar::Build(ULONG flags, IzrMenuTarget* target) noexcept try {
    return BuildMenuPart(flags, target, GetTargets(),
                         [this](ULONG callFlags, IzrMenuTarget* menu, ULONG* position) {
                             return BuildToolbarItems(callFlags, menu, position);
                         });
}
QX_CATCH_RETURN()

HRESULT CzrToolbar::BuildToolbarItems(ULONG, IzrMenuTarget*, ULONG*) {
    return S_FALSE;
}
