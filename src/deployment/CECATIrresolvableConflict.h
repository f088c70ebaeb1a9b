#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/QXComInterfaceMap.h"
#include "framework/QXIM.h"
#include "qx/kfe/StringBase.h"

#include <host/CopyFramework.h>
#include <host/ItemUI.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// What a check found wrong with one item: kind 2 and no resolution, since only a change of the
// project can mend it. Single-threaded counts.
class CECATIrresolvableConflict : public IpcConflict, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(CECATIrresolvableConflict, IpcConflict)
    QX_END_INTERFACE_MAP()

    // Keeps the provider (no reference), a deep copy of the record and the message. E_POINTER
    // for a null provider or record; E_OUTOFMEMORY.
    HRESULT Init(COVProvider* provider, const QXIM* item, const qx::kfe::StringBase<wchar_t>& message) noexcept;
    const QXIM& Item() const noexcept { return item_; }
    const qx::kfe::StringBase<wchar_t>& Message() const noexcept { return message_; }

    HRESULT STDMETHODCALLTYPE GetItem(QXIM* item) noexcept override;
    HRESULT STDMETHODCALLTYPE GetKind(ULONG* kind) noexcept override;
    HRESULT STDMETHODCALLTYPE ConflictMethod5() noexcept override;
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) noexcept override;
    // S_OK also when the item has no item object: *icon then stays as the caller set it.
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) noexcept override;
    HRESULT STDMETHODCALLTYPE GetResolution(GUID* resolution) noexcept override;
    HRESULT STDMETHODCALLTYPE ConflictMethod9() noexcept override;
    HRESULT STDMETHODCALLTYPE ConflictMethod10() noexcept override;
    HRESULT STDMETHODCALLTYPE ConflictMethod11() noexcept override;
    HRESULT STDMETHODCALLTYPE ConflictMethod12() noexcept override;

protected:
    CECATIrresolvableConflict() = default;
    virtual ~CECATIrresolvableConflict() = default;

private:
    COVProvider* provider_ = nullptr;
    QXIM item_;
    qx::kfe::StringBase<wchar_t> message_;
};

// The item UI of the record's item object on the site. E_POINTER for a null argument; the
// failure of the look-up or the query.
HRESULT GetItemUIByQXIM(IzrProviderSite* site, const QXIM* item, IzrItemUI** out) noexcept;

} // namespace qx::ecat::configurator::ov
