/*
 * Offers a master as a row of a create-new wizard and, once that row is chosen, makes the master's
 * logic item on adapter 256 together with its project item. ExamineTarget leaves its verdict in
 * two flags; FillEntries turns them into the text and image of the row, and CreateItem refuses by
 * them. FillEntries has to run before CreateItem, because a folder id that is still null makes
 * every choice invalid.
 */
#include "discovery/CMasterItemCreateNew.h"

#include "discovery/ProjectItemsForLogicItems.h"
#include "discovery/WizardRows.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "framework/HostServicesAccess.h"
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "provider/COVProvider.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "qx/kfe/Guid.h"

#include <host/Project.h>

#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

// The adapter index of the offline adapter, on which a master made without a controller runs.
constexpr std::uint32_t kOfflineAdapterIndex = 256;

constexpr ULONG kFolderName = 152;
constexpr ULONG kMasterName = 103;
constexpr ULONG kTargetNotSupportedText = 123;
constexpr ULONG kOneMasterOnlyText = 125;

// The target logic item of the target item that the record names; null when the item or its
// link cannot be had.
logic::CTargetLogicItem* TargetLogicItemOf(CzrProvider* owner, const QXIM& target) noexcept {
    CqxComPtr<IUnknown> found;
    CqxComPtr<IovProjectItem> item;
    CqxComPtr<IovProjectPropertyBag> bag;
    // Each step must answer exactly S_OK, so a success code such as S_FALSE also ends in null and
    // the item pointer is never used unset.
    if (FindProjectItemByGuid(owner, &target.id, found.Receive()) != S_OK ||
        item.QueryFrom(found.Get()) != S_OK || item->GetPropertyBag(bag.Receive()) != S_OK || !bag) {
        return nullptr;
    }
    return LinkedLogicItem<logic::CTargetLogicItem>(*bag.Get());
}

} // namespace

HRESULT STDMETHODCALLTYPE CMasterItemCreateNew::ExamineTarget(IUnknown* target) noexcept try {
    if (target == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectItem> item;
    HRESULT result = item.QueryFrom(target);
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    // A target that the provider did not load carries no link.
    targetNotSupported_ =
        item->GetPropertyBag(bag.Receive()) != S_OK || !bag || bag->HasProperty(kLogicItemPtrKey) != S_OK;
    // An unsupported target still answers S_OK, so the wizard can open and show the warning row
    // instead of failing.
    if (targetNotSupported_) {
        return S_OK;
    }
    CqxComPtr<IovEnumProjectItem> masters;
    const bool hasMaster = item->EnumItemsOfType(kMasterType, masters.Receive()) == S_OK;
    if (!hasMaster) {
        mayAdd_ = true;
        return S_OK;
    }
    QXIM identity;
    // A master that is already there forbids another one only under this single target type.
    if (item->GetQXIM(&identity) == S_OK && ::IsEqualGUID(identity.type, kSingleMasterTargetType)) {
        mayAdd_ = false;
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CMasterItemCreateNew::GetSortKey(ULONG* key) noexcept {
    if (key != nullptr) {
        *key = 0;
    }
    return E_NOTIMPL;
}

HRESULT CMasterItemCreateNew::FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) {
    const HRESULT result = CzrCreateNewWizard::FillEntries(rows, category);
    CzrProvider* const owner = GetOwner();
    // Every listing gets a new folder id, so the folder id of an earlier listing is answered with
    // E_INVALIDARG.
    folderId_ = qx::kfe::MakeGUID().Get();
    rows.push_back(MakeStringRow(kFolderName, LoadWizardImage(owner, L"Folder.png"), folderId_, GUID_NULL,
                                 kRowFolder, kRowPlain));
    // The unsupported target is tested first and wins over the one-master limit. All three texts
    // go out under the same id, kMasterType, so CreateItem can't tell a warning row from the
    // master by its id and needs the flags.
    const ULONG text = targetNotSupported_ ? kTargetNotSupportedText
                       : !mayAdd_          ? kOneMasterOnlyText
                                           : kMasterName;
    const wchar_t* const image = text == kMasterName ? L"ECAT_Master.png" : L"Warning.png";
    rows.push_back(MakeStringRow(text, LoadWizardImage(owner, image), kMasterType, folderId_, kRowCreates,
                                 kRowSelectable));
    return result;
}

HRESULT STDMETHODCALLTYPE CMasterItemCreateNew::CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG,
                                                           QXIM* record) noexcept try {
    if (parent == nullptr || record == nullptr || chosenEntry == nullptr) {
        return E_POINTER;
    }
    const bool folder = !::IsEqualGUID(folderId_, GUID_NULL) && ::IsEqualGUID(*chosenEntry, folderId_);
    if (folder) {
        return S_FALSE;
    }
    if (!::IsEqualGUID(*chosenEntry, kMasterType) || ::IsEqualGUID(folderId_, GUID_NULL)) {
        return E_INVALIDARG;
    }
    logic::CTargetLogicItem* const target = TargetLogicItemOf(GetOwner(), *parent);
    // The flags are tested before the null target, so choosing a warning row gives S_FALSE and not
    // E_FAIL.
    if (!mayAdd_ || targetNotSupported_) {
        return S_FALSE;
    }
    // A master without its target would stand nowhere in the model.
    if (target == nullptr) {
        return E_FAIL;
    }
    auto* const owner = dynamic_cast<COVProvider*>(GetOwner());
    if (owner == nullptr) {
        return E_FAIL;
    }
    auto made = std::make_unique<logic::CMasterLogicItem>(kOfflineAdapterIndex, target,
                                                          qx::kfe::StringBase<wchar_t>());
    logic::CMasterLogicItem* const master = made.get();
    // It stands among the target's children already: it leaves through the model, not by delete.
    NewLogicItemHolder holder(made.release());
    // Returning here without Keep lets the holder take the half-made master out of the target
    // again.
    if (master->GetStatus() < 0) {
        return logic::LogicCreationFailed;
    }
    const qx::kfe::StringBase<wchar_t> name = master->GetName();
    CqxComPtr<IUnknown> created;
    const HRESULT result =
        AddItemForLogicItem(owner, master, parent, chosenEntry, name.c_str(), record, created.Receive());
    // Only a master that has its project item stays; on failure the holder removes it, so model
    // and project keep matching.
    if (SUCCEEDED(result)) {
        holder.Keep();
    }
    return result;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
