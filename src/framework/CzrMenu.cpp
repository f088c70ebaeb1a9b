/*
 * Runs a menu build through the shared BuildMenuPart, giving it the routed targets and a callback
 * into the virtual BuildMenuItems, which derived classes override to add rows.
 */
#include "framework/CzrMenu.h"

#include "framework/BoundaryGuard.h"
#include "framework/MenuPartBuild.h"

HRESULT STDMETHODCALLTYPE CzrMenu::Build(ULONG flags, IzrMenuTarget* target) noexcept try {
    return BuildMenuPart(flags, target, GetTargets(),
                         [this](ULONG callFlags, IzrMenuTarget* menu, ULONG* position) {
                             return BuildMenuItems(callFlags, menu, position);
                         });
}
QX_CATCH_RETURN()

HRESULT CzrMenu::BuildMenuItems(ULONG, IzrMenuTarget*, ULONG*) {
    return S_FALSE;
}
