#pragma once

#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"
#include "framework/QXIM.h"
#include "host/ProviderFramework.h"

#include <memory>
#include <vector>

// IEnumQXIM over a vector of records: how the discovery copiers and the deployment hand the
// host their lists. An enumerator either serves a vector that it was given (and owns, deleting it
// at its end) or is a clone: it then shares the vector and holds a reference on the enumerator it
// was cloned from, so the records stay valid while either lives.
class CzrpEnumQXIMOnSTL : public IEnumQXIM, public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    QX_BEGIN_INTERFACE_MAP(CzrpEnumQXIMOnSTL, IEnumQXIM)
    QX_END_INTERFACE_MAP()

    // A new enumerator over no records, without a reference. E_OUTOFMEMORY when it cannot be
    // made.
    static HRESULT CreateInstance(CQXComObject<CzrpEnumQXIMOnSTL>** out) noexcept;
    // A new enumerator that owns the records, queried for IEnumQXIM into *out. E_POINTER for a
    // null out; E_OUTOFMEMORY, with *out null, when it cannot be made (the records are then
    // freed with it).
    static HRESULT CreateOver(std::unique_ptr<std::vector<QXIM>> records, IEnumQXIM** out) noexcept;

    // Serves the records, from the first; the enumerator owns them from now on.
    void Init(std::unique_ptr<std::vector<QXIM>> records) noexcept;

    // Deep-copies (QXIM::Copy) up to count records into the caller's blank array. S_OK when count
    // records were copied (also for count 0), S_FALSE when fewer were left. E_POINTER for a null
    // array with a count. E_OUTOFMEMORY when a copy cannot be allocated: the records copied by
    // this call are cleared again, the position is where the call began, and fetched is 0.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, QXIM* records, ULONG* fetched) noexcept override;
    // S_OK, or S_FALSE with the position at the end when fewer than count records are left.
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset() noexcept override;
    // A new enumerator over the same records, starting at the first one whatever this one's
    // position. E_POINTER for a null out; E_OUTOFMEMORY when no enumerator can be made.
    HRESULT STDMETHODCALLTYPE Clone(IEnumQXIM** clone) noexcept override;

protected:
    CzrpEnumQXIMOnSTL() noexcept = default;
    ~CzrpEnumQXIMOnSTL() = default;

private:
    size_t Size() const noexcept { return records_ != nullptr ? records_->size() : 0; }

    // Declared first, destroyed last: a clone drops its shared vector before its source.
    CqxComPtr<IUnknown> source_;
    std::shared_ptr<std::vector<QXIM>> records_;
    size_t position_ = 0;
};
