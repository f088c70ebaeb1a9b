/*
 * Compares two GUIDs field by field and stops at the first difference. GuidLess only tests the
 * sign of CompareGuids, so both keep the same order.
 */
#include "framework/GuidLess.h"

namespace {

// Comparing, unlike subtracting, cannot wrap: 0 against 0xFFFFFFFF gives -1.
template <typename T>
int Order(T a, T b) noexcept {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CompareGuids(const GUID& a, const GUID& b) noexcept {
    if (const int order = Order(a.Data1, b.Data1); order != 0) {
        return order;
    }
    if (const int order = Order(a.Data2, b.Data2); order != 0) {
        return order;
    }
    if (const int order = Order(a.Data3, b.Data3); order != 0) {
        return order;
    }
    for (int i = 0; i < 8; ++i) {
        if (const int order = Order(a.Data4[i], b.Data4[i]); order != 0) {
            return order;
        }
    }
    return 0;
}

bool GuidLess::operator()(const GUID& a, const GUID& b) const noexcept {
    return CompareGuids(a, b) < 0;
}
