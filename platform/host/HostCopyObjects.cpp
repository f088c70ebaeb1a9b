/*
 * Implements the objects that the host passes into the copy framework, and the cleanup of what a
 * provider hands back. The recorders copy the arguments of each accepted call into vectors, which
 * the host reads later through their accessors. The enumerator works on deep copies that it shares
 * with its clones, while each enumerator keeps a position of its own. Throughout, a record that is
 * handed on leaves a blank behind, so that one owner remains for its memory.
 */
#include "HostCopyObjects.h"

#include "HostGuard.h"
#include "HostItemRecord.h"

HostComPtr<HostCopySource> HostCopySource::Create(HostProjectItem* item) {
    return HostObject<HostCopySource>::Create(item);
}

IUnknown* HostCopySource::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IpcCopySource))) {
        return static_cast<IpcCopySource*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostCopySource::GetSourceItem(IovProjectItem** item) noexcept {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = static_cast<IovProjectItem*>(item_.Get());
    // The out-pointer carries a reference of its own for the caller. A source made without an item
    // answers S_OK with null.
    if (*item != nullptr) {
        (*item)->AddRef();
    }
    return S_OK;
}

HostHandedExperts::~HostHandedExperts() {
    // The provider may have left the array null while count is set, or left single slots null;
    // both are passed over. The two arrays are then freed as task-allocator blocks, for which null
    // is harmless.
    for (ULONG i = 0; experts != nullptr && i < count; ++i) {
        if (experts[i] != nullptr) {
            experts[i]->Release();
        }
    }
    CoTaskMemFree(experts);
    CoTaskMemFree(ids);
}

HostComPtr<HostRegistrationRecorder> HostRegistrationRecorder::Create() {
    return HostObject<HostRegistrationRecorder>::Create();
}

IUnknown* HostRegistrationRecorder::HostQueryInterface(REFIID iid) noexcept {
    // Both sink interfaces derive from IUnknown, so the cast must name one of them. IUnknown is
    // answered through the type sink each time, because COM compares objects by that pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IpcTypeSink))) {
        return static_cast<IpcTypeSink*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IpcExpertSink))) {
        return static_cast<IpcExpertSink*>(this);
    }
    return nullptr;
}

// Slots whose meaning the host keeps to itself.
HRESULT STDMETHODCALLTYPE HostRegistrationRecorder::TypeSinkMethod3() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostRegistrationRecorder::TypeSinkMethod4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostRegistrationRecorder::TypeSinkMethod5() noexcept { return E_NOTIMPL; }

// Growing the vector can throw, and an exception that leaves a noexcept method ends the process;
// the function-level try block is there to turn it into a result code.
HRESULT STDMETHODCALLTYPE HostRegistrationRecorder::RegisterType(GUID type) noexcept try {
    types_.push_back(type);
    return S_OK;
}
HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostRegistrationRecorder::RegisterExpert(GUID provider, GUID category,
                                                                   LPCWSTR description, HICON icon,
                                                                   LPCWSTR further) noexcept try {
    // The texts are copied, so the expert may free its own after the call. A std::wstring cannot
    // be built from null, hence the empty text in its place. The icon is kept as the bare handle.
    experts_.push_back(HostExpertRegistration{provider, category, description != nullptr ? description : L"", icon,
                                              further != nullptr ? further : L""});
    return S_OK;
}
HOST_CATCH_RETURN()

HostComPtr<HostDescriptionRecorder> HostDescriptionRecorder::Create() {
    return HostObject<HostDescriptionRecorder>::Create();
}

IUnknown* HostDescriptionRecorder::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IpcDescriptionSink))) {
        return static_cast<IpcDescriptionSink*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostDescriptionRecorder::DescribeRecord(LPCWSTR label, HICON icon, const QXIM* parent,
                                                                  ULONG reserved, ULONG flags) noexcept try {
    if (label == nullptr || parent == nullptr) {
        return E_POINTER;
    }
    const HostQXIM& record = *HostRecordOf(parent);
    // The parent's id and type are copied out rather than its address, so the description stays
    // valid after the caller's record is gone.
    descriptions_.push_back(HostRecordDescription{label, icon, record.id, record.type, reserved, flags});
    return S_OK;
}
HOST_CATCH_RETURN()

HostComPtr<HostCheckRecorder> HostCheckRecorder::Create() {
    return HostObject<HostCheckRecorder>::Create();
}

IUnknown* HostCheckRecorder::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IpcCheckSink))) {
        return static_cast<IpcCheckSink*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostCheckRecorder::ReportConflict(IpcConflict* conflict) noexcept try {
    if (conflict == nullptr) {
        return E_POINTER;
    }
    // Building the holder from the raw pointer adds the reference that keeps the conflict alive
    // until the recorder goes.
    conflicts_.emplace_back(conflict);
    return S_OK;
}
HOST_CATCH_RETURN()

struct HostEnumRecords::Records {
    Records() = default;
    // A copy of this list would clear the same record memory twice, so copying is ruled out;
    // sharing goes through the shared_ptr, and the records are cleared when the last enumerator
    // holding them goes.
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
    ~Records() {
        for (HostQXIM& record : list) {
            HostClearRecord(record);
        }
    }
    std::vector<HostQXIM> list;
};

HostComPtr<HostEnumRecords> HostEnumRecords::Create(const std::vector<const HostQXIM*>& records) {
    auto shared = std::make_shared<Records>();
    // With the space reserved, push_back below cannot throw, so there is no moment at which both
    // the list and the local copy own a record while an exception unwinds.
    shared->list.reserve(records.size());
    for (const HostQXIM* source : records) {
        HostItemRecord copy;
        if (FAILED(copy.CopyFrom(*source))) {
            // Any failed copy is reported as lack of memory. The records copied so far are cleared
            // as the shared list unwinds.
            throw std::bad_alloc();
        }
        shared->list.push_back(copy.Record());
        // The list now owns what the record points to; blanking the local one keeps its holder
        // from freeing it.
        copy.Record() = HostQXIM{HostQXIM::kSize, nullptr, {}, 0, {}, nullptr, 0};
    }
    return HostObject<HostEnumRecords>::Create(std::move(shared));
}

IUnknown* HostEnumRecords::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IEnumQXIM))) {
        return static_cast<IEnumQXIM*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostEnumRecords::Next(ULONG count, QXIM* records, ULONG* fetched) noexcept {
    if (fetched != nullptr) {
        *fetched = 0;
    }
    if (records == nullptr && count > 0) {
        return E_POINTER;
    }
    ULONG copied = 0;
    // Stops at the count asked for or at the end of the list. With 5 records and position 3, a
    // call for 4 copies 2, moves the position to 5, sets fetched to 2 and answers S_FALSE.
    while (copied < count && position_ < records_->list.size()) {
        HostItemRecord copy;
        if (FAILED(copy.CopyFrom(records_->list[position_]))) {
            return E_OUTOFMEMORY;
        }
        HostQXIM& target = HostRecordOf(records)[copied];
        // The target is overwritten without being cleared first, which is why the caller's records
        // must come in blank.
        target = copy.Record();
        copy.Record() = HostQXIM{HostQXIM::kSize, nullptr, {}, 0, {}, nullptr, 0};
        ++copied;
        ++position_;
    }
    if (fetched != nullptr) {
        *fetched = copied;
    }
    return copied == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE HostEnumRecords::Skip(ULONG count) noexcept {
    // The position never passes the list's size, so this subtraction cannot wrap. With 5 records
    // and position 3, skipping 4 stops at 5 with S_FALSE, while skipping 2 reaches the same place
    // with S_OK.
    const size_t left = records_->list.size() - position_;
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE HostEnumRecords::Reset() noexcept {
    position_ = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostEnumRecords::Clone(IEnumQXIM** clone) noexcept try {
    if (clone == nullptr) {
        return E_POINTER;
    }
    *clone = HostObject<HostEnumRecords>::Create(records_).Detach();
    return S_OK;
}
HOST_CATCH_RETURN()
