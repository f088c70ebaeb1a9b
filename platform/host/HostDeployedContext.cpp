/*
 * Presents one target's deployed entries to the deployment experts as records, paths and entries.
 * The constructor reads the assembly once into deployed_, giving each entry a fresh id, and that
 * list does not change afterwards; lookups by id or by path search it from the front. Where a
 * lookup also covers the project, the items below the target are read anew at each call, so they
 * follow the project's present state. The ApplyResolution methods change nothing in the project or
 * the assembly: they append to resolutions_, which the host reads once the copiers have run.
 */
#include "HostDeployedContext.h"

#include "HostBuildContext.h"
#include "HostDeploymentPath.h"
#include "HostItemRecord.h"
#include "HostProject.h"
#include "HostResults.h"
#include "host/HostQXIM.h"

#include <objbase.h>

#include <cstring>
#include <new>

namespace {

// The type GUID after the last "__" of an item path; all zero when there is none.
GUID TypeOfPath(const std::wstring& path) {
    // For a path ending in "Axis__{B824FFC7-1B3E-4521-A49E-679E3411987D}" the text from the
    // opening brace on is parsed. The last "__" counts, so a name may contain "__" itself. The
    // braces are part of what CLSIDFromString expects.
    GUID type{};
    const size_t cut = path.rfind(L"__");
    if (cut == std::wstring::npos || FAILED(::CLSIDFromString(path.substr(cut + 2).c_str(), &type))) {
        return GUID{};
    }
    return type;
}

// The length is passed on, so the text need not end at its first null character. An empty text
// still gives a BSTR that is not null, which leaves null to mean out of memory alone.
HRESULT CopyText(const std::wstring& text, BSTR* out) noexcept {
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// A task-allocator block of plain records (no name, no further types).
HRESULT HandOutRecords(const std::vector<HostQXIM>& records, ULONG* count, QXIM** items) noexcept {
    *count = 0;
    *items = nullptr;
    // No records is a success with a null block, so the caller has nothing to free.
    if (records.empty()) {
        return S_OK;
    }
    auto* const block = static_cast<HostQXIM*>(::CoTaskMemAlloc(records.size() * sizeof(HostQXIM)));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The records are copied byte for byte, pointers included. That is right only for records from
    // PlainRecord, whose pointers are null: a name would otherwise be shared between the block and
    // the vector.
    std::memcpy(block, records.data(), records.size() * sizeof(HostQXIM));
    *items = reinterpret_cast<QXIM*>(block);
    *count = static_cast<ULONG>(records.size());
    return S_OK;
}

HostQXIM PlainRecord(const GUID& id, const GUID& type, LONG number = 0) noexcept {
    return HostQXIM{HostQXIM::kSize, nullptr, id, number, type, nullptr, 0};
}

} // namespace

HostComPtr<HostDeployedContext> HostDeployedContext::Create(HostProjectItem& target, DeploymentAssembly& deployed,
                                                            Listing listing) {
    return HostObject<HostDeployedContext>::Create(target, deployed, listing);
}

HostDeployedContext::HostDeployedContext(HostProjectItem& target, DeploymentAssembly& deployed, Listing listing)
    : target_(&target), listing_(listing) {
    // count starts at 0, so an assembly that fails to give its count without writing one is
    // treated as empty.
    ULONG count = 0;
    deployed.GetEntryCount(&count);
    for (ULONG i = 0; i < count; ++i) {
        Deployed item;
        BSTR path = nullptr;
        // An entry that cannot be read or has no readable path is left out, and the rest are still
        // listed. Indexes into deployed_ can therefore differ from the assembly's. The free before
        // the continue also covers a path that was never set, as SysFreeString accepts null.
        if (FAILED(deployed.GetEntry(i, item.entry.Receive())) || FAILED(item.entry->GetItemPath(&path))) {
            ::SysFreeString(path);
            continue;
        }
        item.path.assign(path, ::SysStringLen(path));
        ::SysFreeString(path);
        item.type = TypeOfPath(item.path);
        ::CoCreateGuid(&item.id);
        deployed_.push_back(std::move(item));
    }
}

IUnknown* HostDeployedContext::HostQueryInterface(REFIID iid) noexcept {
    // The class has two COM interfaces as bases, so IUnknown must be answered through one fixed
    // base. Choosing the other for some calls would make one object look like two.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(DeployedAssemblyContext))) {
        return static_cast<DeployedAssemblyContext*>(this);
    }
    if (IsEqualIID(iid, __uuidof(DeployedSet))) {
        return static_cast<DeployedSet*>(this);
    }
    return nullptr;
}

// The pointer leads into deployed_ and stays valid for the context's life, since only the
// constructor adds to that vector.
const HostDeployedContext::Deployed* HostDeployedContext::DeployedOfId(const GUID& id) const noexcept {
    for (const Deployed& item : deployed_) {
        if (IsEqualGUID(item.id, id)) {
            return &item;
        }
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::GetEntry(QXIMBytes record, DeploymentPackageEntry** entry) noexcept {
    if (entry == nullptr) {
        return E_POINTER;
    }
    *entry = nullptr;
    HostQXIM identity;
    // The record comes by value as raw bytes; copying them into a HostQXIM gives an aligned object
    // whose id can be read.
    std::memcpy(&identity, record.bytes, sizeof(identity));
    const Deployed* const item = DeployedOfId(identity.id);
    if (item == nullptr) {
        return kHostNotFound;
    }
    item->entry->AddRef();
    *entry = item->entry.Get();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::GetDeployedItems(ULONG* count, QXIM** items) noexcept try {
    if (count == nullptr || items == nullptr) {
        return E_POINTER;
    }
    std::vector<HostQXIM> records;
    if (listing_ == Listing::DeployedRecords) {
        for (const Deployed& item : deployed_) {
            records.push_back(PlainRecord(item.id, item.type));
        }
    } else {
        // These records carry the project items' own ids, not ids of deployed_, so GetEntry does
        // not find them. The way from such an item to its entry is its path, through FindEntry.
        std::vector<HostProjectItem*> below;
        CollectItemsBelow(*target_.Get(), below);
        for (const HostProjectItem* item : below) {
            records.push_back(PlainRecord(item->Id(), item->Type(), item->Number()));
        }
    }
    return HandOutRecords(records, count, items);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::GetTargetRecord(QXIM* target) noexcept {
    if (target == nullptr) {
        return E_POINTER;
    }
    return HostWriteIdentity(*HostRecordOf(target), target_->Name(), target_->Id(), target_->Number(),
                             target_->Type());
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::GetDeployedItemPaths(ULONG* count, BSTR** paths) noexcept {
    if (count == nullptr || paths == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *paths = nullptr;
    if (deployed_.empty()) {
        return S_OK;
    }
    auto* const block = static_cast<BSTR*>(::CoTaskMemAlloc(deployed_.size() * sizeof(BSTR)));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The outputs are set only when every string exists. If the third copy fails, i is 2: strings
    // 0 and 1 are freed, then the block, and the caller still sees 0 and null.
    for (size_t i = 0; i < deployed_.size(); ++i) {
        if (FAILED(CopyText(deployed_[i].path, &block[i]))) {
            for (size_t made = 0; made < i; ++made) {
                ::SysFreeString(block[made]);
            }
            ::CoTaskMemFree(block);
            return E_OUTOFMEMORY;
        }
    }
    *paths = block;
    *count = static_cast<ULONG>(deployed_.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::GetDeployedSet(DeployedSet** set) noexcept {
    if (set == nullptr) {
        return E_POINTER;
    }
    // The set is this same object under its other interface, so the reference taken here keeps the
    // whole context alive.
    AddRef();
    *set = static_cast<DeployedSet*>(this);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::GetItemPath(const QXIM* record, BSTR* path) noexcept try {
    if (record == nullptr || path == nullptr) {
        return E_POINTER;
    }
    *path = nullptr;
    const GUID& id = HostRecordOf(record)->id;
    // Deployed ids are tried first. They were freshly generated for this context, so they do not
    // collide with the ids of project items.
    if (const Deployed* const item = DeployedOfId(id)) {
        return CopyText(item->path, path);
    }
    // The target can outlive its place in a project; without one, an id that is not a deployed one
    // is simply not found.
    const HostProjectItem* const item =
        target_->Project() != nullptr ? target_->Project()->FindItemById(id) : nullptr;
    return item != nullptr ? CopyText(DeploymentPathOf(*item), path) : kHostNotFound;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::GetRecordOfPath(LPCWSTR path, QXIM* record) noexcept try {
    if (path == nullptr || record == nullptr) {
        return E_POINTER;
    }
    std::vector<HostProjectItem*> below;
    CollectItemsBelow(*target_.Get(), below);
    for (const HostProjectItem* item : below) {
        // Paths are compared exactly, case included, and the first match wins.
        if (DeploymentPathOf(*item) == path) {
            return HostWriteIdentity(*HostRecordOf(record), item->Name(), item->Id(), item->Number(), item->Type());
        }
    }
    for (const Deployed& item : deployed_) {
        if (item.path == path) {
            // A deployed entry has no project name or number, so its record gets an empty name and
            // 0.
            return HostWriteIdentity(*HostRecordOf(record), std::wstring(), item.id, 0, item.type);
        }
    }
    return kHostNotFound;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT HostDeployedContext::Resolve(const QXIM* record, int method) noexcept try {
    if (record == nullptr) {
        return E_POINTER;
    }
    // The id is not checked against the known items, and repeated calls for one item each add a
    // line, in the order of the calls.
    resolutions_.push_back({HostRecordOf(record)->id, method});
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::ApplyResolution13(const QXIM* record) noexcept {
    return Resolve(record, 13);
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::ApplyResolution14(const QXIM* record) noexcept {
    return Resolve(record, 14);
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::ApplyResolution15(const QXIM* record) noexcept {
    return Resolve(record, 15);
}

HRESULT STDMETHODCALLTYPE HostDeployedContext::FindEntry(LPCWSTR itemPath, DeploymentPackageEntry** entry) noexcept {
    if (itemPath == nullptr || entry == nullptr) {
        return E_POINTER;
    }
    *entry = nullptr;
    for (const Deployed& item : deployed_) {
        if (item.path == itemPath) {
            item.entry->AddRef();
            *entry = item.entry.Get();
            return S_OK;
        }
    }
    // A path without an entry is no error here: the answer is S_OK with a null entry, unlike
    // GetEntry's kHostNotFound. Callers have to test the pointer.
    return S_OK;
}
