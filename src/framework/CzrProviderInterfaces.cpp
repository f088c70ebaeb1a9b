// The host interface methods of CzrProvider.

#include "framework/CzrProvider.h"

#include "framework/BoundaryGuard.h"
#include "framework/CoTaskMemArrayHolder.h"
#include "framework/CqxBSTR.h"
#include "framework/ProviderModuleState.h"

#include <algorithm>
#include <new>

namespace {

// The list as a task-allocator array for the host; see EnumItemTypeIds.
HRESULT HandOutTypes(const std::vector<GUID>& list, GUID** types, ULONG* count) noexcept {
    *count = static_cast<ULONG>(list.size());
    // The count is already 0 here, and returning now avoids asking for an array of no elements.
    if (list.empty()) {
        return S_FALSE;
    }
    // The holder owns the memory until Detach, which passes the array and its length to the caller
    // as the last step.
    CoTaskMemArrayHolder<GUID> array;
    if (!array.TryAllocate(list.size())) {
        *types = nullptr;
        *count = 0;
        return E_OUTOFMEMORY;
    }
    std::copy(list.begin(), list.end(), array.begin());
    array.Detach(types, count);
    return S_OK;
}

// The provider's own operation into *answer; false when it throws: every exception of it fails
// the host's request with E_FAIL.
bool CollectQuestionableTypes(CzrProvider& provider, std::vector<GUID>& types, std::vector<CqxBSTR>& texts,
                              HRESULT* answer) noexcept {
    // Caught here and not by the caller's function-level handler, so that an exception from the
    // provider can be told apart and answered with E_FAIL.
    try {
        *answer = provider.GetQuestionableItemTypes(types, texts);
        // True only means that nothing was thrown; *answer may still hold a failure code.
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

// --- IzrProvider5 family -------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrProvider::Initialize(IUnknown* site, DWORD_PTR, IUnknown* host,
                                                  DWORD_PTR) noexcept try {
    if (site == nullptr || host == nullptr) {
        return E_POINTER;
    }
    // The site owns the provider; holding a reference back would keep both alive.
    CqxComPtr<IzrProviderSite> siteInterface;
    siteInterface.QueryFrom(site);
    // The smart pointer drops its reference when the function ends, so site_ is usable only while
    // the site itself stays alive. If the query failed, null is stored.
    site_ = siteInterface.Get();
    host_.QueryFrom(host);
    return S_OK;
}
// Supplies the handler for the try that begins in the signature. The method is noexcept, so an
// exception that got past it would end the process.
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrProvider::Shutdown() noexcept {
    // Afterwards QueryHostInterface gives a null pointer with S_OK, and SetHostCallback accepts a
    // callback again because the kept one is gone.
    host_.Reset();
    callback_.Reset();
    return S_OK;
}

// The word belongs to the module state, not to this object: a value stored through one provider,
// or through SetHostDataWord, is what every provider reads.
HRESULT STDMETHODCALLTYPE CzrProvider::GetHostData(ULONG* data) noexcept {
    if (data == nullptr) {
        return E_POINTER;
    }
    *data = GetProviderModuleState().hostData;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProvider::SetHostData(ULONG data) noexcept {
    GetProviderModuleState().hostData = data;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProvider::ProviderMethod7(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CzrProvider::ProviderMethod8(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                                       DWORD_PTR) noexcept {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CzrProvider::GetReserved9(DWORD_PTR, ULONG* out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProvider::EnumItemTypeIds(GUID** types, ULONG* count) noexcept try {
    if (types == nullptr || count == nullptr) {
        return E_POINTER;
    }
    std::vector<GUID> list;
    // Room for two avoids regrowth for short lists; it is not a limit.
    list.reserve(2);
    // The operation's HRESULT is not used; whether the list has entries decides between S_OK and
    // S_FALSE.
    GetItemTypeIds(list);
    return HandOutTypes(list, types, count);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrProvider::GetProviderInfo(ProviderInfoRecord* info) noexcept try {
    if (info == nullptr) {
        return E_POINTER;
    }
    // Fetched before the first write, so that an override that throws leaves the caller's record
    // untouched.
    const GUID providerId = GetProviderGuid();
    info->field0 = 7;
    info->field4 = 0;
    info->providerId = providerId;
    info->field24 = 0;
    info->field44 = 1;
    info->field48 = 1;
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrProvider::GetReserved12(ULONG* out1, ULONG* out2, DWORD_PTR) noexcept {
    if (out1 == nullptr || out2 == nullptr) {
        return E_POINTER;
    }
    *out1 = 0;
    *out2 = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProvider::RequestItemUI(const QXIM* item, IUnknown* outer,
                                                     IUnknown** out) noexcept try {
    // The arguments go on unchecked, so an override has to deal with null pointers itself. With
    // the base operation the host gets S_FALSE and out is not written.
    return CreateItemUI(item, outer, out);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrProvider::RequestBindableObject(const QXIM* item, IUnknown* itemUI, ULONG index,
                                                             IUnknown* outer, IUnknown** out) noexcept try {
    return CreateBindableObject(item, itemUI, index, outer, out);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrProvider::SetHostCallback(IzrProviderCallback* callback) noexcept {
    // A null callback leaves the pointer empty, so the next call can still set one.
    if (!callback_) {
        callback_ = callback;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProvider::LookupItemTypeName(const GUID* type, BSTR* name) noexcept try {
    return GetItemTypeName(type, name);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrProvider::EnumItemTypeDescriptions(ItemTypeDescription** descriptions,
                                                                ULONG* count) noexcept try {
    if (descriptions == nullptr || count == nullptr) {
        return E_POINTER;
    }
    *descriptions = nullptr;
    *count = 0;
    std::vector<ItemTypeDescription> list;
    GetItemTypeDescriptions(list);
    if (list.empty()) {
        return S_FALSE;
    }
    UniqueItemTypeDescriptionArray array;
    // Both outs were cleared above, so this failure needs no clean-up of its own.
    if (!array.TryAllocate(list.size())) {
        return E_OUTOFMEMORY;
    }
    // If the second of three copies throws, slot 0 holds a full copy and slots 1 and 2 are zero;
    // the holder frees what was built, and the caller's outs still read null and 0.
    for (size_t i = 0; i < list.size(); ++i) {
        // Into a zeroed slot: a copy that throws leaves it zero, and the array clears it.
        ::new (static_cast<void*>(&array[i])) ItemTypeDescription(list[i]);
    }
    array.Detach(descriptions, count);
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrProvider::GetReserved18(ULONG* out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProvider::ProviderMethod19() noexcept {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CzrProvider::ProviderMethod20(DWORD_PTR, DWORD_PTR) noexcept {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CzrProvider::QueryHostInterface(IUnknown** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // On success the reference gained by the query passes to the caller. On failure the pointer is
    // set to null again, whatever the query left in it, and since the method still answers S_OK
    // the caller has to test the pointer.
    if (host_ && FAILED(host_->QueryInterface(__uuidof(IzrHostNotification), reinterpret_cast<void**>(out)))) {
        *out = nullptr;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProvider::GetSite(IUnknown** site) noexcept {
    if (site == nullptr) {
        return E_POINTER;
    }
    *site = site_;
    // The provider keeps the site without a reference, so one is added here for the caller to
    // release.
    if (site_ != nullptr) {
        site_->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProvider::EnumBindableTypeIds(GUID** types, ULONG* count) noexcept try {
    if (types == nullptr || count == nullptr) {
        return E_POINTER;
    }
    std::vector<GUID> list;
    list.reserve(2);
    GetBindableTypeIds(list);
    return HandOutTypes(list, types, count);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrProvider::ProviderMethod24() noexcept {
    return S_OK;
}

// --- IzrQuestionableProvider -----------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrProvider::QueryQuestionableItemTypes(GUID** types, BSTR** texts,
                                                                  ULONG* count) noexcept try {
    if (types == nullptr || texts == nullptr || count == nullptr) {
        return E_POINTER;
    }
    *types = nullptr;
    *texts = nullptr;
    *count = 0;
    std::vector<GUID> typeList;
    typeList.reserve(2);
    std::vector<CqxBSTR> textList;
    textList.reserve(2);
    HRESULT collected = S_OK;
    // The lengths are compared only when nothing was thrown. Two types with one text give E_FAIL,
    // even if the operation itself answered S_FALSE.
    if (!CollectQuestionableTypes(*this, typeList, textList, &collected) ||
        typeList.size() != textList.size()) {
        return E_FAIL;
    }
    // A failure code from the operation also ends here as S_FALSE. If it filled three pairs but
    // did not answer S_OK, the host sees count 3 with both arrays null.
    if (collected != S_OK || typeList.empty()) {
        *count = static_cast<ULONG>(typeList.size());
        return S_FALSE;
    }
    CoTaskMemArrayHolder<GUID> typeArray;
    UniqueBstrArray textArray;
    // If only the second allocation fails, the first holder frees its array on return.
    if (!typeArray.TryAllocate(typeList.size()) || !textArray.TryAllocate(textList.size())) {
        return E_OUTOFMEMORY;
    }
    std::copy(typeList.begin(), typeList.end(), typeArray.begin());
    for (size_t i = 0; i < textList.size(); ++i) {
        // Detach moves the string out of the list, leaving the array as its one owner; otherwise
        // the list's destructor would free a string the host had received.
        textArray[i] = textList[i].Detach();
    }
    // One count for both arrays, which have the same length.
    typeArray.Detach(types, count);
    // Both hand-overs come after the last step that can fail, so the host never gets one array
    // without the other.
    textArray.Detach(texts, count);
    return S_OK;
}
QX_CATCH_RETURN()

// --- IzrObjectDeleter, IzrReportable, IzrTechSupport -----------------------------------------------

HRESULT STDMETHODCALLTYPE CzrProvider::DeleterMethod3(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProvider::DeleterMethod4(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CzrProvider::ReportableMethod3(DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                                         DWORD_PTR) noexcept {
    return E_NOTIMPL;
}

// The name is not written, so a caller must not read or free it after this answer.
HRESULT STDMETHODCALLTYPE CzrProvider::ReportableMethod4(BSTR*) noexcept {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CzrProvider::ReportableMethod5(ULONG, HICON*) noexcept {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CzrProvider::TechSupportMethod3(DWORD_PTR, DWORD_PTR) noexcept {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CzrProvider::TechSupportMethod4(DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                                          DWORD_PTR) noexcept {
    return E_NOTIMPL;
}
