// The provider framework's operations, answered from the item-type registry.

#include "provider/COVProvider.h"

#include "framework/LoadResourceStringBSTR.h"
#include "provider/ItemTypeRegistry.h"
#include "provider/ItemTypes.h"

namespace qx::ecat::configurator::ov {
namespace {

// GUID_NULL stands for "not given" throughout this file: as a request's type, as a registry key
// and as a record's bind type.
bool IsZero(const GUID& guid) noexcept {
    return ::IsEqualGUID(guid, GUID_NULL);
}

// The keys a request is looked up under: its item type, then its further types.
std::vector<GUID> RequestKeys(const QXIM& request) {
    // The item type stands first, so its records are tried before those of the further types.
    // Nothing removes duplicates: a further type equal to the item type has its records visited
    // twice.
    std::vector<GUID> keys{request.type};
    if (request.furtherTypes != nullptr) {
        keys.insert(keys.end(), request.furtherTypes, request.furtherTypes + request.furtherTypeCount);
    }
    return keys;
}

} // namespace

GUID COVProvider::GetProviderGuid() {
    return kProviderGuid;
}

HRESULT COVProvider::GetQuestionableItemTypes(std::vector<GUID>& types, std::vector<CqxBSTR>& texts) {
    // Both vectors are appended to, one text for each type, so a type and its text share an index
    // only if the caller passes vectors of equal length.
    for (const GUID& type : {kMasterType, kBrevSlaveType, kEnetSlaveType, kEbusSlaveType, kModuleType}) {
        types.push_back(type);
        texts.emplace_back(qx::kfe::StringBase<wchar_t>(L"Yes"));
    }
    return S_OK;
}

HRESULT COVProvider::CreateItemUI(const QXIM* request, IUnknown* outer, IUnknown** out) {
    const HRESULT framework = CzrProvider::CreateItemUI(request, outer, out);
    // The framework's S_OK wins over the registry. A null request also ends here with the
    // framework's own answer, because everything below dereferences it.
    if (framework == S_OK || request == nullptr) {
        return framework;
    }
    const ItemInfoRegistry& registry = GetItemInfoRegistry();
    if (IsZero(request->type)) {
        // Without an item type there is no key to look up, so the whole registry is walked and the
        // records pick themselves through MatchesAny. A record that fails to create is passed over
        // and its error is lost: the answer is then S_FALSE.
        for (const auto& [key, record] : registry) {
            if (record->MatchesAny(request) && record->CreateObject(request, nullptr, outer, out, this) == S_OK) {
                return S_OK;
            }
        }
        return S_FALSE;
    }
    // Holds the answer of the latest attempt. If one record answers E_FAIL and a later one
    // S_FALSE, the caller gets S_FALSE; it also stands when no record was tried at all.
    HRESULT result = S_FALSE;
    for (const GUID& key : RequestKeys(*request)) {
        const auto [first, last] = registry.equal_range(key);
        for (auto entry = first; entry != last; ++entry) {
            if (!entry->second->CreatesItemObjects()) {
                continue;
            }
            result = entry->second->CreateObject(request, nullptr, outer, out, this);
            if (result == S_OK) {
                return S_OK;
            }
        }
    }
    return result;
}

HRESULT COVProvider::CreateBindableObject(const QXIM* request, IUnknown* itemUI, ULONG index, IUnknown* outer,
                                          IUnknown** out) {
    const HRESULT framework = CzrProvider::CreateBindableObject(request, itemUI, index, outer, out);
    if (framework == S_OK || request == nullptr) {
        return framework;
    }
    const ItemInfoRegistry& registry = GetItemInfoRegistry();
    std::vector<CzrpBindableItemInfo*> records;
    // The order of this list matters because index counts along it. A request without a type takes
    // the records in registry order; otherwise those under the null key come first, then those of
    // the item type, then those of the further types.
    if (IsZero(request->type)) {
        for (const auto& [key, record] : registry) {
            records.push_back(record.get());
        }
    } else {
        std::vector<GUID> keys{GUID_NULL};
        const std::vector<GUID> requestKeys = RequestKeys(*request);
        keys.insert(keys.end(), requestKeys.begin(), requestKeys.end());
        for (const GUID& key : keys) {
            const auto [first, last] = registry.equal_range(key);
            for (auto entry = first; entry != last; ++entry) {
                records.push_back(entry->second.get());
            }
        }
    }
    ULONG passedOver = 0;
    HRESULT result = S_FALSE;
    for (CzrpBindableItemInfo* const record : records) {
        // The index counts only records that can bind. With index 1 and bindable records A, B and
        // C, A is passed over and B is created. Should B not answer S_OK, C is tried as well,
        // since passedOver has already reached the index.
        if (!record->CanBind(request, itemUI, this, index)) {
            continue;
        }
        if (passedOver < index) {
            ++passedOver;
            continue;
        }
        result = record->CreateObject(request, itemUI, outer, out, this);
        if (result == S_OK) {
            return S_OK;
        }
    }
    return result;
}

HRESULT COVProvider::QueryUnbind(CzrpBindableItemInfo* registration, const QXIM* item, IUnknown* itemUI) {
    if (registration == nullptr) {
        return S_FALSE;
    }
    // Asks the same CanBind that CreateBindableObject uses, with index 0. A refusal is S_FALSE,
    // not a failure code.
    return registration->CanBind(item, itemUI, this, 0) ? S_OK : S_FALSE;
}

HRESULT COVProvider::GetItemTypeIds(std::vector<GUID>& types) {
    for (const auto& [key, record] : GetItemInfoRegistry()) {
        // A record with a null key is left out when it has a bind type, which GetBindableTypeIds
        // reports instead. A key shared by several records is added once for each of them.
        if (!IsZero(key) || IsZero(record->GetBindType())) {
            types.push_back(key);
        }
    }
    return S_OK;
}

HRESULT COVProvider::GetBindableTypeIds(std::vector<GUID>& types) {
    for (const auto& [key, record] : GetItemInfoRegistry()) {
        if (!IsZero(record->GetBindType())) {
            types.push_back(record->GetBindType());
        }
    }
    return S_OK;
}

HRESULT COVProvider::GetItemTypeName(const GUID* type, BSTR* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    // The framework's names take precedence; the registry is asked only for types the framework
    // does not answer with S_OK.
    if (CzrProvider::GetItemTypeName(type, name) == S_OK) {
        return S_OK;
    }
    const auto entry = FindTypeName(type);
    // The entry found is compared with the type again, so an entry for a different type counts as
    // not found. The test for the end comes first because the end iterator must not be
    // dereferenced.
    if (entry == GetTypeNameRegistry().end() || !::IsEqualGUID(entry->first, *type)) {
        return E_FAIL;
    }
    // A fixed name is copied into a new BSTR that the caller has to free. Entries without one take
    // their text from the string resource instead.
    if (entry->second.name != nullptr) {
        *name = ::SysAllocString(entry->second.name);
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    return LoadResourceStringBSTR(entry->second.stringId, name, this) ? S_OK : E_FAIL;
}

} // namespace qx::ecat::configurator::ov
