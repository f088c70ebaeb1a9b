#include "HostProperty.h"

#include <oleauto.h>

#include <new>

namespace {

// Converts through the system, as a variant-based host does; the invariant locale keeps the
// text independent of the user's settings.
std::wstring VariantToText(VARIANT& value) {
    VARIANT text;
    VariantInit(&text);
    const HRESULT result = VariantChangeTypeEx(&text, &value, LOCALE_INVARIANT, 0, VT_BSTR);
    // Numbers and booleans always convert; only a string that cannot be allocated fails.
    if (FAILED(result)) {
        throw std::bad_alloc();
    }
    std::wstring converted(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    return converted;
}

}  // namespace

std::wstring HostProperty::ToText() const {
    VARIANT value;
    VariantInit(&value);
    switch (type) {
        case Type::Text:
            return text;
        case Type::Bool:
            value.vt = VT_BOOL;
            value.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case Type::Int32:
            value.vt = VT_I4;
            value.lVal = static_cast<LONG>(number);
            break;
        case Type::UInt32:
            value.vt = VT_UI4;
            value.ulVal = static_cast<ULONG>(number);
            break;
        case Type::Int64:
            value.vt = VT_I8;
            value.llVal = number;
            break;
    }
    return VariantToText(value);
}
