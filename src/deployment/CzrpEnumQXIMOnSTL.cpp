/*
 * Enumerates a vector of item records that an enumerator shares with its clones. CreateOver makes
 * the object and passes the vector to Init; Next then hands out copies from position_ onwards,
 * while Skip and Reset move that position without touching the records.
 */
#include "deployment/CzrpEnumQXIMOnSTL.h"

#include "framework/BoundaryGuard.h"

HRESULT CzrpEnumQXIMOnSTL::CreateInstance(CQXComObject<CzrpEnumQXIMOnSTL>** out) noexcept {
    return CQXComObject<CzrpEnumQXIMOnSTL>::CreateInstance(out);
}

HRESULT CzrpEnumQXIMOnSTL::CreateOver(std::unique_ptr<std::vector<QXIM>> records, IEnumQXIM** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    CQXComObject<CzrpEnumQXIMOnSTL>* created = nullptr;
    if (FAILED(CreateInstance(&created))) {
        return E_OUTOFMEMORY;
    }
    // Takes the reference that Detach later passes to the caller.
    CqxComPtr<IEnumQXIM> held(created);
    created->Init(std::move(records));
    *out = held.Detach();
    return S_OK;
}

void CzrpEnumQXIMOnSTL::Init(std::unique_ptr<std::vector<QXIM>> records) noexcept {
    // Turned into a shared pointer so that Clone can use the same vector without copying the
    // records.
    records_ = std::shared_ptr<std::vector<QXIM>>(std::move(records));
    position_ = 0;
}

HRESULT STDMETHODCALLTYPE CzrpEnumQXIMOnSTL::Next(ULONG count, QXIM* records, ULONG* fetched) noexcept try {
    if (fetched != nullptr) {
        *fetched = 0;
    }
    if (records == nullptr && count > 0) {
        return E_POINTER;
    }
    ULONG copied = 0;
    while (copied < count && position_ < Size()) {
        if (FAILED(QXIM::Copy(records[copied], (*records_)[position_]))) {
            // Half a batch would leave the caller records it does not know it holds.
            for (ULONG i = 0; i <= copied; ++i) {
                // The loop includes the slot whose copy failed, as it may be partly filled. The
                // size is put back because the slot should keep it after Clear.
                const ULONG size = records[i].cbSize;
                records[i].Clear();
                records[i].cbSize = size;
            }
            // Makes the failed call repeatable. Starting at 4 with count 3 and the third copy
            // failing, copied is 2 and position_ is 6, so it returns to 4; fetched is still 0.
            position_ -= copied;
            return E_OUTOFMEMORY;
        }
        ++copied;
        ++position_;
    }
    if (fetched != nullptr) {
        *fetched = copied;
    }
    return copied == count ? S_OK : S_FALSE;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrpEnumQXIMOnSTL::Skip(ULONG count) noexcept {
    // Comparing with the remainder avoids an addition that could overflow. With five records at
    // position 3, Skip(2) moves to 5 and gives S_OK; Skip(3) also stops at 5 but gives S_FALSE.
    const size_t left = Size() - position_;
    if (count <= left) {
        position_ += count;
        return S_OK;
    }
    position_ = Size();
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CzrpEnumQXIMOnSTL::Reset() noexcept {
    position_ = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrpEnumQXIMOnSTL::Clone(IEnumQXIM** clone) noexcept try {
    if (clone == nullptr) {
        return E_POINTER;
    }
    *clone = nullptr;
    CqxComPtr<IUnknown> self;
    QueryInterface(IID_IUnknown, reinterpret_cast<void**>(self.Receive()));
    CQXComObject<CzrpEnumQXIMOnSTL>* created = nullptr;
    if (FAILED(CreateInstance(&created))) {
        return E_OUTOFMEMORY;
    }
    CqxComPtr<IEnumQXIM> held(created);
    created->source_ = self;
    // Shares the vector, which lives until the last enumerator using it is gone.
    created->records_ = records_;
    *clone = held.Detach();
    return S_OK;
}
QX_CATCH_RETURN()
