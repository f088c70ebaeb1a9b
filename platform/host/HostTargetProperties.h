#pragma once

#include "HostObject.h"
#include "HostPropertyBag.h"
#include "host/Project.h"

// The property object (kind 3) of a real-time target item: the target's properties
// ("alias.name", "target.IOScan.Period", ...) are the values of the target item's bag, as text.
class HostTargetProperties : public IovTargetItemObject, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostTargetProperties> Create(HostPropertyBag* bag);

    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    HRESULT STDMETHODCALLTYPE Method4() noexcept override;
    HRESULT STDMETHODCALLTYPE Method5() noexcept override;
    HRESULT STDMETHODCALLTYPE Method6() noexcept override;
    HRESULT STDMETHODCALLTYPE Method7() noexcept override;
    HRESULT STDMETHODCALLTYPE Method8() noexcept override;
    HRESULT STDMETHODCALLTYPE Method9() noexcept override;
    HRESULT STDMETHODCALLTYPE Method10() noexcept override;
    HRESULT STDMETHODCALLTYPE Method11() noexcept override;
    HRESULT STDMETHODCALLTYPE Method12() noexcept override;
    HRESULT STDMETHODCALLTYPE Method13() noexcept override;
    HRESULT STDMETHODCALLTYPE Method14() noexcept override;
    HRESULT STDMETHODCALLTYPE Method15() noexcept override;
    HRESULT STDMETHODCALLTYPE Method16() noexcept override;
    // The bag's GetValue of the name.
    HRESULT STDMETHODCALLTYPE GetProperty(LPCWSTR name, BSTR* value) noexcept override;

protected:
    explicit HostTargetProperties(HostPropertyBag* bag) noexcept : bag_(bag) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostPropertyBag> bag_;
};
