#pragma once

#include "framework/CQXComObject.h"
#include "framework/CqxFORMATETC.h"
#include "framework/QXComInterfaceMap.h"

#include <objidl.h>

// The clipboard format list that an item hands the host: up to 20 different entries, handed out
// in the order they were added. Created as CQXComObject<CzrIEnumFORMATETC>.
class CzrIEnumFORMATETC : public IEnumFORMATETC,
                          public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    static constexpr ULONG kCapacity = 20;

    QX_BEGIN_INTERFACE_MAP(CzrIEnumFORMATETC, IEnumFORMATETC)
    QX_END_INTERFACE_MAP()

    // S_FALSE when an equal entry is held already; E_OUTOFMEMORY when 20 entries are held (the
    // list is then unchanged); else S_OK.
    HRESULT Add(const CqxFORMATETC& format) noexcept;

    // Copies up to count entries from the position (the target device pointer, not what it
    // points to). fetched, when given, receives how many. S_OK when count were copied, else
    // S_FALSE. E_POINTER for a null array with a non-zero count.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) noexcept override;
    // S_OK when count entries are left to pass over; otherwise S_FALSE and the position stays.
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset() noexcept override;
    // Not supported: E_NOTIMPL, with *clone null when given.
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** clone) noexcept override;

protected:
    CzrIEnumFORMATETC() noexcept = default;
    virtual ~CzrIEnumFORMATETC() = default;

private:
    ULONG count_ = 0;
    ULONG position_ = 0;
    CqxFORMATETC entries_[kCapacity];
};
