#pragma once

#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"
#include "framework/QXIM.h"
#include "host/ProviderFramework.h"

// IEnumQXIM over an array of records. An enumerator either works on an array (which it owns or
// not, by its ownership mode) or is a clone: it then holds a reference on the enumerator it was
// cloned from, which keeps the array alive, and disposes of nothing.
class CzrpEnumQXIMOnArray : public IEnumQXIM, public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    // What the destructor does with the array of an enumerator that is not a clone.
    enum Ownership : ULONG {
        // Every record destroyed, then the block freed with CoTaskMemFree.
        kOwnedTaskMemory = 1,
        // Every record destroyed, then the block freed with the C run-time free.
        kOwnedCrtMemory = 2,
        // delete[]: the records came from new QXIM[count].
        kOwnedArray = 3,
        // Any other value: the array belongs to someone else.
        kNotOwned = 0,
    };

    QX_BEGIN_INTERFACE_MAP(CzrpEnumQXIMOnArray, IEnumQXIM)
    QX_END_INTERFACE_MAP()

    // A new enumerator over no records, count 0, without a reference. E_OUTOFMEMORY when it
    // cannot be made.
    static HRESULT CreateInstance(CQXComObject<CzrpEnumQXIMOnArray>** out) noexcept;

    // Serves the count records from begin and disposes of them by mode.
    void Init(QXIM* begin, ULONG count, ULONG mode) noexcept;

    // Deep-copies (QXIM::Copy) up to count records into the caller's initialised array. S_OK when
    // at least one record was copied, S_FALSE when none was (also for count 0). E_POINTER for a
    // null array with a count. E_OUTOFMEMORY when a copy cannot be allocated: the records copied
    // by this call are cleared again, the position is where the call began, and fetched is 0.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, QXIM* records, ULONG* fetched) noexcept override;
    // S_OK, or S_FALSE with the position at the end when fewer than count records are left.
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset() noexcept override;
    // A new enumerator over the same records, starting at the first one. E_POINTER for a null
    // out; E_OUTOFMEMORY when no enumerator can be made.
    HRESULT STDMETHODCALLTYPE Clone(IEnumQXIM** clone) noexcept override;

protected:
    CzrpEnumQXIMOnArray() noexcept = default;
    ~CzrpEnumQXIMOnArray();

private:
    ULONG Remaining() const noexcept { return static_cast<ULONG>(end_ - current_); }

    CqxComPtr<IUnknown> owner_;
    QXIM* begin_ = nullptr;
    QXIM* end_ = nullptr;
    QXIM* current_ = nullptr;
    ULONG mode_ = kNotOwned;
};
