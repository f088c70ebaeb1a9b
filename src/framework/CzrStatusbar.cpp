/*
 * Build hands BuildMenuPart the routed targets and a callback into the virtual
 * BuildStatusbarItems, so a derived class adds its rows by overriding that one method.
 */
#include "framework/CzrStatusbar.h"

#include "framework/BoundaryGuard.h"
#include "framework/MenuPartBuild.h"

HRESULT STDMETHODCALLTYPE CzrStatusbar::Build(ULONG flags, IzrMenuTarget* target) noexcept try {
    return BuildMenuPart(flags, target, GetTargets(),
                         [this](ULONG callFlags, IzrMenuTarget* menu, ULONG* position) {
                             return BuildStatusbarItems(callFlags, menu, position);
                         });
}
QX_CATCH_RETURN()

HRESULT CzrStatusbar::BuildStatusbarItems(ULONG, IzrMenuTarget*, ULONG*) {
    return S_FALSE;
}
