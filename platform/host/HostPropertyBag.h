#pragma once

#include "HostObject.h"
#include "HostProperty.h"
#include "host/Project.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The property bag of one host project item: typed values under case-sensitive keys, each
// with its persist flag. A setter replaces the key's value and type; a getter reads only a
// value of its own type (kHostTypeMismatch otherwise) and leaves its out value untouched on
// failure; a missing key is kHostNotFound. GetValue reads any type as text.
class HostPropertyBag : public IovProjectPropertyBag, public HostObjectBase {
public:
    // Ordered by key, so that whatever lists the properties lists them in one order.
    using Map = std::map<std::wstring, HostProperty, std::less<>>;

    static HostComPtr<HostPropertyBag> Create() { return HostObject<HostPropertyBag>::Create(); }

    // Null when the key is not there.
    const HostProperty* Find(std::wstring_view key) const noexcept;
    size_t Count() const noexcept { return properties_.size(); }
    // Every key with its value; the project saves those whose persist flag is set.
    const Map& Properties() const noexcept { return properties_; }
    // Replaces the key's value, type and flag. Throws std::bad_alloc.
    void Put(const std::wstring& key, HostProperty property);
    // The keys of the setter calls (methods 6 to 10) that succeeded, in call order; Put and
    // Assign are not setter calls.
    const std::vector<std::wstring>& SetterKeys() const noexcept { return setterKeys_; }
    // Replaces every property; the copy into the argument is the only step that can fail.
    void Assign(Map properties) noexcept { properties_ = std::move(properties); }
    // Called after every setter call and removal that changed the bag (not for Put or Assign):
    // the item tells its observers. Throws std::bad_alloc.
    void SetChangeListener(std::function<void(LPCWSTR key)> listener) { changed_ = std::move(listener); }

    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    HRESULT STDMETHODCALLTYPE HasProperty(LPCWSTR key) noexcept override;
    // S_FALSE for a key that is not there.
    HRESULT STDMETHODCALLTYPE RemoveProperty(LPCWSTR key) noexcept override;
    HRESULT STDMETHODCALLTYPE SetBool(LPCWSTR key, BOOL value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE SetInt32(LPCWSTR key, LONG value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE SetUInt32(LPCWSTR key, ULONG value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE SetText(LPCWSTR key, LPCWSTR value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE SetInt64(LPCWSTR key, LONGLONG value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE Method11() noexcept override;
    HRESULT STDMETHODCALLTYPE Method12() noexcept override;
    HRESULT STDMETHODCALLTYPE Method13() noexcept override;
    HRESULT STDMETHODCALLTYPE GetBool(LPCWSTR key, BOOL* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetInt32(LPCWSTR key, LONG* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetUInt32(LPCWSTR key, ULONG* value) noexcept override;
    // A new system string the caller frees; *value is null on failure.
    HRESULT STDMETHODCALLTYPE GetValue(LPCWSTR key, BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE Method18() noexcept override;
    HRESULT STDMETHODCALLTYPE Method19() noexcept override;
    HRESULT STDMETHODCALLTYPE Method20() noexcept override;
    HRESULT STDMETHODCALLTYPE Method21() noexcept override;
    HRESULT STDMETHODCALLTYPE Method22() noexcept override;
    HRESULT STDMETHODCALLTYPE Method23() noexcept override;
    HRESULT STDMETHODCALLTYPE Method24() noexcept override;
    HRESULT STDMETHODCALLTYPE Method25() noexcept override;
    HRESULT STDMETHODCALLTYPE Method26() noexcept override;

protected:
    HostPropertyBag() = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HRESULT Set(LPCWSTR key, HostProperty::Type type, LONGLONG number, LPCWSTR text, ULONG persist) noexcept;
    // The typed getters: E_POINTER for a null key or value, kHostNotFound, kHostTypeMismatch;
    // the value is written on success only.
    template <class Value>
    HRESULT Get(LPCWSTR key, HostProperty::Type type, Value* value) const noexcept;

    Map properties_;
    std::vector<std::wstring> setterKeys_;
    std::function<void(LPCWSTR key)> changed_;
};
