#pragma once

#include "HostObject.h"
#include "HostPropertyBag.h"
#include "host/Project.h"

// The host's own item object of a real-time target item. It answers IovTargetItem, which
// makes the item a target item for the module, and is its own property object (kind 3),
// whose properties ("alias.name", ...) are the text values of the target item's bag.
class HostTargetItem : public IovTargetItem, public IovTargetItemObject, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostTargetItem> Create(HostPropertyBag* bag);

    // Method3 and Method5 fill the same-named slots of both interfaces; none is offered.
    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    HRESULT STDMETHODCALLTYPE Method5() noexcept override;

    // --- IovTargetItem ----------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE Method4(IUnknown** link) noexcept override;
    // Kind 3 only (E_INVALIDARG for any other, *object null).
    HRESULT STDMETHODCALLTYPE GetTargetObject(ULONG kind, IovTargetItemObject** object) noexcept override;

    // --- IovTargetItemObject ----------------------------------------------------------------
    // GetProperty is the bag's text of the name; the other slots are not offered.
    HRESULT STDMETHODCALLTYPE Method4() noexcept override;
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
    HRESULT STDMETHODCALLTYPE GetProperty(LPCWSTR name, BSTR* value) noexcept override;

protected:
    explicit HostTargetItem(HostPropertyBag* bag) noexcept : bag_(bag) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostPropertyBag> bag_;
};
