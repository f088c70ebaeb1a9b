/*
 * Picks an icon's source by the sign of its id and turns a missing icon into a failure code.
 */
#include "framework/LoadProviderIcon.h"

#include "framework/BoundaryGuard.h"
#include "framework/ConfigToolResources.h"
#include "framework/CzrProvider.h"

HRESULT LoadProviderIcon(CzrProvider* provider, LONG id, HICON* icon) noexcept try {
    if (icon == nullptr) {
        return E_POINTER;
    }
    *icon = nullptr;
    // For a negative id, widening before the negation keeps the lowest LONG from overflowing; -5
    // asks for icon 5.
    if (id >= 0) {
        *icon = provider != nullptr ? provider->GetIconById(id) : CzrProvider::LoadIconById(id);
    } else {
        *icon = LoadConfigToolIcon(LOWORD(-static_cast<LONGLONG>(id)), kUserDefaultLocale);
    }
    return *icon != nullptr ? S_OK : E_NOTIMPL;
}
QX_CATCH_RETURN()
