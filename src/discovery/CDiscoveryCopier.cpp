/*
 * Carries the part of discovery that does not depend on what is being looked for. Init ties the
 * copier to a provider and a copy source and makes the folder record; EnumItems then runs the
 * derived class's Discover and wraps its records in an enumerator, and DescribeItem either
 * describes the folder itself or passes the record on to the derived class. The protected helpers
 * reach the source item, its bag and the host services, and turn a success without an object into
 * a failure where they check for one.
 */
#include "discovery/CDiscoveryCopier.h"

#include "deployment/CzrpEnumQXIMOnSTL.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"
#include "provider/LoadResString.h"
#include "qx/kfe/Guid.h"

#include <memory>

namespace qx::ecat::configurator::ov {

// The helper is the shared instance and is only pointed to, so the destructor has nothing to
// release.
CDiscoveryCopier::CDiscoveryCopier() : helper_(&CProviderHelper::Instance()) {}

CDiscoveryCopier::~CDiscoveryCopier() = default;

HRESULT CDiscoveryCopier::Init(COVProvider* provider, IUnknown* source) noexcept try {
    if (provider == nullptr || source == nullptr) {
        return E_POINTER;
    }
    provider_ = provider;
    const HRESULT queried = source_.QueryFrom(source);
    if (FAILED(queried)) {
        return queried;
    }
    // The new id lets IsOwnRecord tell this copier's folder from other records. A second Init
    // changes it, so a folder record listed earlier would no longer be recognised.
    ownRecord_.Clear();
    ownRecord_.id = qx::kfe::MakeGUID().Get();
    ownRecord_.type = provider->GetProviderGuid();
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CDiscoveryCopier::EnumItems(IEnumQXIM** records) noexcept try {
    if (records == nullptr) {
        return E_POINTER;
    }
    *records = nullptr;
    // The list is on the heap because the enumerator takes it over and may be read long after this
    // call has returned.
    auto listed = std::make_unique<std::vector<QXIM>>();
    const HRESULT discovered = Discover(*listed);
    if (FAILED(discovered)) {
        return ListingFailed(discovered);
    }
    // Two found records give an enumeration of three, the folder last. With S_FALSE the caller
    // still gets an enumerator, but the folder is left out.
    if (discovered != S_FALSE) {
        listed->push_back(ownRecord_);
    }
    return CzrpEnumQXIMOnSTL::CreateOver(std::move(listed), records);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CDiscoveryCopier::DescribeItem(const QXIM* record, IpcDescriptionSink* sink) noexcept try {
    if (record == nullptr || sink == nullptr) {
        return E_POINTER;
    }
    // The services are fetched before the record is looked at, so a failure here is the answer for
    // the folder record as well.
    CqxComPtr<IovHostServices> services;
    const HRESULT found = GetSiteHostServices(services);
    if (FAILED(found)) {
        return found;
    }
    if (IsOwnRecord(*record)) {
        // A default-made record is passed as the parent, which puts the folder at the top; found
        // records name the folder as their parent through DescribeUnder.
        const QXIM top;
        return sink->DescribeRecord(L"ECAT Provider", IconOf(*services.Get(), L"Folder.png"), &top, 0,
                                    kCopyRecordFolder);
    }
    return DescribeRecord(*record, *services.Get(), *sink);
}
QX_CATCH_RETURN()

HRESULT CDiscoveryCopier::GetSourceItem(CqxComPtr<IovProjectItem>& item) const noexcept {
    // The source is missing until Init has succeeded in querying it.
    if (!source_) {
        return E_UNEXPECTED;
    }
    const HRESULT result = source_->GetSourceItem(item.Receive());
    if (FAILED(result)) {
        return result;
    }
    return item ? S_OK : E_FAIL;
}

HRESULT CDiscoveryCopier::GetSourceItemAndBag(CqxComPtr<IovProjectItem>& item,
                                              CqxComPtr<IovProjectPropertyBag>& bag) const noexcept {
    HRESULT result = GetSourceItem(item);
    if (FAILED(result)) {
        return result;
    }
    // When only the bag fails, item is already filled; callers go by the result, not by the
    // pointer.
    result = item->GetPropertyBag(bag.Receive());
    if (FAILED(result)) {
        return result;
    }
    return bag ? S_OK : E_FAIL;
}

HRESULT CDiscoveryCopier::GetSourceItemAndRecord(CqxComPtr<IovProjectItem>& item, QXIM& record) const noexcept {
    const HRESULT result = GetSourceItem(item);
    return FAILED(result) ? result : item->GetQXIM(&record);
}

HRESULT CDiscoveryCopier::GetSiteHostServices(CqxComPtr<IovHostServices>& services) const noexcept {
    if (provider_ == nullptr) {
        return E_UNEXPECTED;
    }
    return GetHostServices(provider_->GetHostSite(), services.Receive());
}

HICON CDiscoveryCopier::IconOf(IovHostServices& services, const wchar_t* imageName) {
    const CqxBSTR name{qx::kfe::StringBase<wchar_t>(imageName)};
    HICON icon = nullptr;
    // An image that cannot be loaded gives a null icon, so a record is still described, just
    // without a picture.
    if (!name.Get() || services.LoadIconFromFile(name.Get(), &icon) != S_OK) {
        return nullptr;
    }
    return icon;
}

qx::kfe::StringBase<wchar_t> CDiscoveryCopier::Text(long id) {
    qx::kfe::StringBase<wchar_t> text;
    LoadResString(text, id);
    return text;
}

// Each call makes a fresh id, so several records of one type, such as the masters of one scan,
// stay distinct as keys.
QXIM CDiscoveryCopier::NewRecord(const GUID& type) {
    QXIM record;
    record.id = qx::kfe::MakeGUID().Get();
    record.type = type;
    return record;
}

HRESULT DescribeUnder(IpcDescriptionSink& sink, const qx::kfe::StringBase<wchar_t>& label, HICON icon,
                      const QXIM& folder, ULONG flags) noexcept {
    return sink.DescribeRecord(label.c_str(), icon, &folder, 0, flags);
}

// Slots of the framework's that the copiers do not take part in.
HRESULT STDMETHODCALLTYPE CDiscoveryCopier::CheckItem(const QXIM*, IpcCheckSink*) noexcept { return S_OK; }
} // namespace qx::ecat::configurator::ov
