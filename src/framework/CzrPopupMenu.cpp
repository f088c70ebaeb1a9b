/*
 * Runs a context-menu build through the shared BuildMenuPart, giving it the routed targets and a
 * callback into the virtual BuildItems, which derived classes override to add rows.
 */
#include "framework/CzrPopupMenu.h"

#include "framework/BoundaryGuard.h"
#include "framework/MenuPartBuild.h"

HRESULT STDMETHODCALLTYPE CzrPopupMenu::Build(ULONG flags, IzrMenuTarget* target) noexcept try {
    return BuildMenuPart(flags, target, GetTargets(),
                         [this](ULONG callFlags, IzrMenuTarget* menu, ULONG* position) {
                             return BuildItems(callFlags, menu, position);
                         });
}
QX_CATCH_RETURN()

HRESULT CzrPopupMenu::BuildItems(ULONG, IzrMenuTarget*, ULONG*) {
    return S_FALSE;
}
