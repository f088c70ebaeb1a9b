/*
 * Picks a text's source by the sign of its id and hands the text out as a system string.
 */
#include "framework/LoadResourceStringBSTR.h"

#include "framework/ConfigToolResources.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrProvider.h"

bool LoadResourceStringBSTR(LONG id, BSTR* out, CzrProvider* provider) {
    *out = nullptr;
    qx::kfe::StringBase<wchar_t> text;
    if (id >= 0) {
        text = provider != nullptr ? provider->GetStringById(id) : CzrProvider::LoadStringById(id);
    } else {
        // Negated in 64 bits because the lowest LONG has no positive counterpart: -2147483648
        // becomes 2147483648, which UINT holds.
        text = LoadConfigToolString(static_cast<UINT>(-static_cast<LONGLONG>(id)), kUserDefaultLocale);
    }
    if (text.IsEmpty()) {
        return false;
    }
    *out = CqxBSTR(text).Detach();
    return true;
}
