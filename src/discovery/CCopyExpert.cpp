/*
 * Connects the provider to the host's copy framework. The type of the item given to Init decides
 * what can be discovered beneath it, and that one decision drives both the description shown at
 * registration and the copier class that is made. Init has to come before CreateCopier, which
 * makes nothing without a provider and an item. Registration also works without an item.
 */
#include "discovery/CCopyExpert.h"

#include "discovery/CMasterDiscoveryCopier.h"
#include "discovery/CModuleDiscoveryCopier.h"
#include "discovery/CSlaveDiscoveryCopier.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "framework/QXIM.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"

namespace qx::ecat::configurator::ov {
namespace {

constexpr GUID kExpertCategory = {0xF19CC61B, 0x8A16, 0x49D3, {0xBA, 0x0F, 0x1C, 0x7D, 0x8E, 0xC5, 0xC6, 0xB5}};

enum class CopierKind { None, Masters, Slaves, Modules };

// Maps the type of the parent item to the kind of children looked for, one level down. An item of
// kMasterType gives Slaves, so CreateCopier makes a CSlaveDiscoveryCopier and GetDescription
// answers "EtherCAT Slave Device".
CopierKind KindOf(const GUID& type) {
    if (CProviderHelper::Instance().IsTargetType(type)) {
        return CopierKind::Masters;
    }
    if (IsECATMasterType(&type)) {
        return CopierKind::Slaves;
    }
    if (IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type) || IsECATBrevSlaveType(&type)) {
        return CopierKind::Modules;
    }
    return CopierKind::None;
}

// A new copier of class T, initialised; null when it cannot be made or its Init fails (a copier
// that cannot reach its item would answer every call with that failure).
template <class T>
CqxComPtr<IpcCopier3> MakeCopier(COVProvider* provider, IpcCopySource* source) {
    CQXComObject<T>* created = nullptr;
    if (CQXComObject<T>::CreateInstance(&created) != S_OK) {
        return {};
    }
    // The smart pointer takes hold of the object before Init runs, so the early return after a
    // failed Init gives it up without further code.
    CqxComPtr<IpcCopier3> copier(created);
    if (FAILED(created->Init(provider, source))) {
        return {};
    }
    return copier;
}

} // namespace

HRESULT CCopyExpert::Init(COVProvider* provider, IovProjectItem* item) noexcept {
    if (provider == nullptr) {
        return E_POINTER;
    }
    // The raw pointer adds no reference, so the provider must outlive this expert.
    provider_ = provider;
    item_ = item;
    return S_OK;
}

// RegisterTypes passes this text to the host. "Error" is the answer for a bound item under which
// no copier fits, the same case in which CreateCopier hands out null.
qx::kfe::StringBase<wchar_t> CCopyExpert::GetDescription() const {
    if (!item_) {
        return L"EtherCAT Deployable Item";
    }
    QXIM identity;
    item_->GetQXIM(&identity);
    switch (KindOf(identity.type)) {
    case CopierKind::Masters:
        return L"EtherCAT Master Device";
    case CopierKind::Slaves:
        return L"EtherCAT Slave Device";
    case CopierKind::Modules:
        return L"EtherCAT Module";
    default:
        return L"Error";
    }
}

HRESULT STDMETHODCALLTYPE CCopyExpert::RegisterTypes(IpcTypeSink* types, DWORD_PTR, IpcExpertSink* experts) noexcept
                                                     try {
    if (types == nullptr || experts == nullptr) {
        return E_POINTER;
    }
    // Without a provider the constant GUID stands in. The same value is registered as the last
    // type and then identifies the expert, so both registrations agree.
    const GUID providerGuid = provider_ != nullptr ? provider_->GetProviderGuid() : kProviderGuid;
    for (const GUID& type : {kMasterType, kEnetSlaveType, kBrevSlaveType, kEbusSlaveType, kModuleType,
                             kBrevModulePeekType, providerGuid}) {
        types->RegisterType(type);
    }
    // The icon is optional: if the services or the image cannot be had, the expert is registered
    // with a null icon.
    HICON icon = nullptr;
    CqxComPtr<IovHostServices> services;
    if (provider_ != nullptr && GetHostServices(provider_->GetHostSite(), services.Receive()) == S_OK && services) {
        const CqxBSTR folder{qx::kfe::StringBase<wchar_t>(L"Folder.png")};
        if (services->LoadIconFromFile(folder.Get(), &icon) != S_OK) {
            icon = nullptr;
        }
    }
    // The local string owns the characters passed by c_str, so it has to live until RegisterExpert
    // returns.
    const qx::kfe::StringBase<wchar_t> description = GetDescription();
    experts->RegisterExpert(providerGuid, kExpertCategory, description.c_str(), icon, L"");
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CCopyExpert::CreateCopier(IUnknown* source, DWORD_PTR, IpcCopier3** copier,
                                                    void** reserved) noexcept try {
    if (copier != nullptr) {
        *copier = nullptr;
    }
    if (source == nullptr || copier == nullptr || reserved == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IpcCopySource> copySource;
    // From here on, having no copier is an ordinary answer and not an error: the result is S_OK
    // and *copier stays null. Callers must test the pointer and not just the result.
    if (FAILED(copySource.QueryFrom(source)) || !item_ || provider_ == nullptr) {
        return S_OK;
    }
    QXIM identity;
    if (FAILED(item_->GetQXIM(&identity))) {
        return S_OK;
    }
    CqxComPtr<IpcCopier3> made;
    switch (KindOf(identity.type)) {
    case CopierKind::Masters:
        made = MakeCopier<CMasterDiscoveryCopier>(provider_, copySource.Get());
        break;
    case CopierKind::Slaves:
        made = MakeCopier<CSlaveDiscoveryCopier>(provider_, copySource.Get());
        break;
    case CopierKind::Modules:
        made = MakeCopier<CModuleDiscoveryCopier>(provider_, copySource.Get());
        break;
    default:
        break;
    }
    *copier = made.Detach();
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
