/*
 * Records what an expert and a copier report through four sink interfaces on one object. Each
 * callback appends a copy of its arguments to the vector for its kind, so the order of calls is
 * kept within a kind but not between kinds. Running out of memory becomes E_OUTOFMEMORY, since no
 * exception may leave these noexcept methods.
 */
#include "HostCopySinks.h"

#include "host/HostQXIM.h"

#include <new>

IUnknown* HostCopySinks::HostQueryInterface(REFIID iid) noexcept {
    // Each sink interface has its own IUnknown base; answering IUnknown through the type sink
    // every time gives the object one stable COM identity.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IpcTypeSink))) {
        return static_cast<IpcTypeSink*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IpcExpertSink))) {
        return static_cast<IpcExpertSink*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IpcDescriptionSink))) {
        return static_cast<IpcDescriptionSink*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IpcCheckSink))) {
        return static_cast<IpcCheckSink*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostCopySinks::RegisterType(GUID type) noexcept try {
    types_.push_back(type);
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostCopySinks::RegisterExpert(GUID kind, GUID second, LPCWSTR displayName, HICON icon,
                                                        LPCWSTR text) noexcept try {
    // The icon argument is kept as a number, the low 32 bits of the handle's value.
    experts_.push_back({kind, second, displayName != nullptr ? displayName : L"",
                        static_cast<ULONG>(reinterpret_cast<UINT_PTR>(icon)), text != nullptr ? text : L""});
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostCopySinks::DescribeRecord(LPCWSTR label, HICON icon, const QXIM* parent, ULONG,
                                                        ULONG flags) noexcept try {
    // A null parent is accepted here and recorded with an all-zero id.
    const HostQXIM* const record = HostRecordOf(parent);
    descriptions_.push_back({label != nullptr ? label : L"", icon, record != nullptr ? record->id : GUID{}, flags});
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostCopySinks::ReportConflict(IpcConflict* conflict) noexcept try {
    if (conflict == nullptr) {
        return E_POINTER;
    }
    conflicts_.emplace_back(conflict);
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}
