/*
 * Stores an item's typed properties in an ordered map and serves them through a COM interface. The
 * typed setters funnel into Set, which packs the value into a HostProperty, stores it with Put,
 * records the key and then calls the change listener. The numeric getters funnel into Get, which
 * insists on the stored type, while GetValue converts whatever is stored to text.
 */
#include "HostPropertyBag.h"

#include "HostGuard.h"
#include "HostResults.h"

#include <utility>

IUnknown* HostPropertyBag::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProjectPropertyBag))) {
        return static_cast<IovProjectPropertyBag*>(this);
    }
    return nullptr;
}

// The map's transparent comparison takes the view directly, so no string is built. The pointer
// stays good until the key is removed or Assign replaces the map; a later Put of the same key
// changes the value behind it.
const HostProperty* HostPropertyBag::Find(std::wstring_view key) const noexcept {
    const auto found = properties_.find(key);
    return found == properties_.end() ? nullptr : &found->second;
}

void HostPropertyBag::Put(const std::wstring& key, HostProperty property) {
    properties_.insert_or_assign(key, std::move(property));
}

HRESULT HostPropertyBag::Set(LPCWSTR key, HostProperty::Type type, LONGLONG number, LPCWSTR text,
                             ULONG persist) noexcept try {
    if (key == nullptr) {
        return E_POINTER;
    }
    HostProperty property;
    property.type = type;
    property.number = number;
    // The numeric setters pass null and leave the text empty; SetText has turned a null value away
    // before this point.
    if (text != nullptr) {
        property.text = text;
    }
    property.persist = persist != 0;
    // Growing the list first means that a failure to grow returns before the property has changed.
    setterKeys_.reserve(setterKeys_.size() + 1);
    Put(key, std::move(property));
    setterKeys_.emplace_back(key);
    // Called last, so a listener that reads the bag finds the new value. Storing a value equal to
    // the old one is reported as well.
    if (changed_) {
        changed_(key);
    }
    return S_OK;
} HOST_CATCH_RETURN()

template <class Value>
HRESULT HostPropertyBag::Get(LPCWSTR key, HostProperty::Type type, Value* value) const noexcept {
    if (key == nullptr || value == nullptr) {
        return E_POINTER;
    }
    const HostProperty* found = Find(key);
    if (found == nullptr) {
        return kHostNotFound;
    }
    // Types are not converted into one another: after SetInt32 with 5, GetUInt32 on that key
    // returns kHostTypeMismatch.
    if (found->type != type) {
        return kHostTypeMismatch;
    }
    *value = static_cast<Value>(found->number);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::HasProperty(LPCWSTR key) noexcept {
    if (key == nullptr) {
        return E_POINTER;
    }
    // S_FALSE is a success code too, so a caller must compare with S_OK and not use SUCCEEDED.
    return Find(key) != nullptr ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::RemoveProperty(LPCWSTR key) noexcept {
    if (key == nullptr) {
        return E_POINTER;
    }
    const auto found = properties_.find(std::wstring_view(key));
    if (found == properties_.end()) {
        return S_FALSE;
    }
    properties_.erase(found);
    // The entry is already gone here, so a listener looking up the key does not find it.
    if (changed_) {
        changed_(key);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetBool(LPCWSTR key, BOOL value, ULONG persist) noexcept {
    // Any nonzero BOOL is stored as 1: a value of 5 reads back as 1.
    return Set(key, HostProperty::Type::Bool, value != FALSE ? 1 : 0, nullptr, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetInt32(LPCWSTR key, LONG value, ULONG persist) noexcept {
    return Set(key, HostProperty::Type::Int32, value, nullptr, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetUInt32(LPCWSTR key, ULONG value, ULONG persist) noexcept {
    // Widening to LONGLONG keeps the value positive: 4294967295 is stored as that number, and
    // GetUInt32 casts it back unchanged.
    return Set(key, HostProperty::Type::UInt32, value, nullptr, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetText(LPCWSTR key, LPCWSTR value, ULONG persist) noexcept {
    if (value == nullptr) {
        return E_POINTER;
    }
    return Set(key, HostProperty::Type::Text, 0, value, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::SetInt64(LPCWSTR key, LONGLONG value, ULONG persist) noexcept {
    // No typed getter here reads an Int64; GetValue returns it as text.
    return Set(key, HostProperty::Type::Int64, value, nullptr, persist);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::GetBool(LPCWSTR key, BOOL* value) noexcept {
    return Get(key, HostProperty::Type::Bool, value);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::GetInt32(LPCWSTR key, LONG* value) noexcept {
    return Get(key, HostProperty::Type::Int32, value);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::GetUInt32(LPCWSTR key, ULONG* value) noexcept {
    return Get(key, HostProperty::Type::UInt32, value);
}

HRESULT STDMETHODCALLTYPE HostPropertyBag::GetValue(LPCWSTR key, BSTR* value) noexcept try {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = nullptr;
    // Tested only after the out value is cleared, so a null key also leaves the caller with a null
    // string.
    if (key == nullptr) {
        return E_POINTER;
    }
    const HostProperty* property = Find(key);
    if (property == nullptr) {
        return kHostNotFound;
    }
    // An Int32 of 42 becomes the text "42"; a Text value is returned as it is.
    const std::wstring text = property->ToText();
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // An empty text still yields a non-null string of length zero, so null here means that the
    // allocation failed.
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
} HOST_CATCH_RETURN()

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
