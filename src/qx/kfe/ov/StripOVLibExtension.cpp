#include "qx/kfe/ov/StripOVLibExtension.h"

namespace qx::kfe::ov {

void StripOVLibExtension(StringBase<wchar_t>& text) {
    const auto dot = text.RFind(L'.');
    if (dot == StringBase<wchar_t>::npos) {
        return;
    }
    // Ignoring case; the whole rest must be the extension.
    if (text.CompareRange(dot + 1, StringBase<wchar_t>::npos, L"ovlib") == 0) {
        text.Erase(dot);
    }
}

} // namespace qx::kfe::ov
