#include "HostPropertyBag.h"

#include "HostResults.h"

#include <new>

IUnknown* HostPropertyBag::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProjectPropertyBag))) {
        return static_cast<IovProjectPropertyBag*>(this);
    }
    return nullptr;
}

const HostProperty* HostPropertyBag::Find(const std::wstring& key) const noexcept {
    const auto found = properties_.find(key);
    return found == properties_.end() ? nullptr : &found->second;
}

HRESULT HostPropertyBag::Set(LPCWSTR key, HostProperty::Type type, LONGLONG number, LPCWSTR text,
                             ULONG persist) noexcept try {
    if (key == nullptr) {
        return E_POINTER;
    }
    HostProperty property;
    property.type = type;
    property.number = number;
    if (text != nullptr) {
        property.text = text;
    }
    property.persist = persist != 0;
    properties_.insert_or_assign(std::wstring(key), std::move(property));
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT HostPropertyBag::Read(LPCWSTR key, HostProperty::Type type, const HostProperty** property) const noexcept try {
    if (key == nullptr) {
        return E_POINTER;
    }
    const HostProperty* found = Find(key);
    if (found == nullptr) {
        return kHostNotFound;
    }
    if (found->type != type) {
        return kHostTypeMismatch;
    }
    *property = found;
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::HasProperty(LPCWSTR key) noexcept try {
    if (key == nullptr) {
        return E_POINTER;
    }
    return Find(key) != nullptr ? S_OK : S_FALSE;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::RemoveProperty(LPCWSTR key) noexcept try {
    if (key == nullptr) {
        return E_POINTER;
    }
    return properties_.erase(key) != 0 ? S_OK : S_FALSE;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetBool(LPCWSTR key, BOOL value, ULONG persist) noexcept {
    return Set(key, HostProperty::Type::Bool, value != FALSE ? 1 : 0, nullptr, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetInt32(LPCWSTR key, LONG value, ULONG persist) noexcept {
    return Set(key, HostProperty::Type::Int32, value, nullptr, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetUInt32(LPCWSTR key, ULONG value, ULONG persist) noexcept {
    return Set(key, HostProperty::Type::UInt32, value, nullptr, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetText(LPCWSTR key, LPCWSTR value, ULONG persist) noexcept {
    if (value == nullptr) {
        return E_POINTER;
    }
    return Set(key, HostProperty::Type::Text, 0, value, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetInt64(LPCWSTR key, LONGLONG value, ULONG persist) noexcept {
    return Set(key, HostProperty::Type::Int64, value, nullptr, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::GetBool(LPCWSTR key, BOOL* value) noexcept {
    if (value == nullptr) {
        return E_POINTER;
    }
    const HostProperty* property = nullptr;
    const HRESULT result = Read(key, HostProperty::Type::Bool, &property);
    if (SUCCEEDED(result)) {
        *value = property->number != 0 ? TRUE : FALSE;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::GetInt32(LPCWSTR key, LONG* value) noexcept {
    if (value == nullptr) {
        return E_POINTER;
    }
    const HostProperty* property = nullptr;
    const HRESULT result = Read(key, HostProperty::Type::Int32, &property);
    if (SUCCEEDED(result)) {
        *value = static_cast<LONG>(property->number);
    }
    return result;
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::GetUInt32(LPCWSTR key, ULONG* value) noexcept {
    if (value == nullptr) {
        return E_POINTER;
    }
    const HostProperty* property = nullptr;
    const HRESULT result = Read(key, HostProperty::Type::UInt32, &property);
    if (SUCCEEDED(result)) {
        *value = static_cast<ULONG>(property->number);
    }
    return result;
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::GetValue(LPCWSTR key, BSTR* value) noexcept try {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = nullptr;
    if (key == nullptr) {
        return E_POINTER;
    }
    const HostProperty* property = Find(key);
    if (property == nullptr) {
        return kHostNotFound;
    }
    const std::wstring text = property->ToText();
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

// Slots whose meaning the host keeps to itself: the stand-in offers nothing there.
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method3() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method11() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method12() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method13() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method18() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method19() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method20() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method21() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method22() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method23() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method24() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method25() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostPropertyBag::Method26() noexcept { return E_NOTIMPL; }
