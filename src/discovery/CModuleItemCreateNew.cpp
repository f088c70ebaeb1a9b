/*
 * Lists the modules that the device catalog offers for a slave and makes the chosen one in the
 * slave's next free slot. ExamineTarget copies the slave's identity into members, FillEntries
 * queries the catalog with them and remembers which id stands for which module or folder, and
 * CreateItem resolves the chosen id against that memory. The three therefore depend on being
 * called in this order, and a new listing makes the ids of the one before it unknown.
 */
#include "discovery/CModuleItemCreateNew.h"

#include "discovery/CatalogList.h"
#include "discovery/CatalogText.h"
#include "discovery/ProjectItemsForLogicItems.h"
#include "discovery/WizardRows.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/ProfileObjects.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "qx/kfe/Guid.h"

#include <host/Project.h>

#include <cstring>
#include <cwchar>

namespace qx::ecat::configurator::ov {
namespace {

constexpr ULONG kRootName = 121;
constexpr ULONG kNothingFoundName = 151;
constexpr HRESULT kBadItem = static_cast<HRESULT>(0x80054402);
// The maker of the expansion chassis and its two models.
constexpr std::uint32_t kMakerVendorId = 716;
constexpr std::uint32_t kChassisWithoutModuleItems = 7321;
constexpr std::uint32_t kChassisWithModrixItems = 7322;
// The room the module name is read into, in bytes.
constexpr std::uint32_t kModuleNameBytes = 256;

// The parent item's slave logic item; null when the item has no bag or its link names none.
logic::CSlaveLogicItem* SlaveOf(IovProjectItem& item, HRESULT& result) noexcept {
    CqxComPtr<IovProjectPropertyBag> bag;
    result = item.GetPropertyBag(bag.Receive());
    if (FAILED(result)) {
        return nullptr;
    }
    logic::CSlaveLogicItem* const slave = bag ? LinkedLogicItem<logic::CSlaveLogicItem>(*bag.Get()) : nullptr;
    result = slave != nullptr ? S_OK : kBadItem;
    return slave;
}

// wcsncpy writes no terminator when the text fills the room, so the last unit is set by hand.
// Longer texts are cut to N - 1 characters.
template <std::size_t N>
void CopyText(wchar_t (&field)[N], const wchar_t* text) noexcept {
    std::wcsncpy(field, text, N - 1);
    field[N - 1] = L'\0';
}

} // namespace

CModuleItemCreateNew::CModuleItemCreateNew() : helper_(CProviderHelper::Instance()) {}

HRESULT STDMETHODCALLTYPE CModuleItemCreateNew::ExamineTarget(IUnknown* target) noexcept try {
    if (target == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectItem> item;
    HRESULT result = item.QueryFrom(target);
    if (FAILED(result)) {
        return result;
    }
    const logic::CSlaveLogicItem* const slave = SlaveOf(*item.Get(), result);
    if (slave == nullptr) {
        return result;
    }
    // Everything is read from the slave before the first member changes, so an exception while
    // reading leaves the result of the last examination whole.
    qx::kfe::StringBase<wchar_t> typeName = slave->GetProfileTypeName();
    const bool modular = slave->IsModularDevice();
    const SlaveInfo& identity = slave->GetIdentity();
    vendorId_ = identity.vendorId;
    productCode_ = identity.productCode;
    revisionNumber_ = identity.revisionNumber;
    serialNumber_ = identity.serialNumber;
    profileTypeName_ = std::move(typeName);
    modular_ = modular;
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CModuleItemCreateNew::GetSortKey(ULONG* key) noexcept {
    if (key != nullptr) {
        *key = 0;
    }
    return E_NOTIMPL;
}

// Compares the examined identity, so it is meaningful only after ExamineTarget. Both conditions
// count: product code 7321 of another vendor is no such chassis.
bool CModuleItemCreateNew::IsMakersChassis() const noexcept {
    return vendorId_ == kMakerVendorId &&
           (productCode_ == kChassisWithoutModuleItems || productCode_ == kChassisWithModrixItems);
}

// The vendor isn't part of this record; the catalog queries take it as a separate argument. Fields
// not set here stay zero.
DDDeviceRecord CModuleItemCreateNew::SlaveDeviceRecord() const noexcept {
    DDDeviceRecord device{};
    CopyText(device.typeName, profileTypeName_.c_str());
    device.productCode = productCode_;
    device.revisionNumber = revisionNumber_;
    device.serialNumber = serialNumber_;
    return device;
}

void CModuleItemCreateNew::AddModuleRow(std::vector<CzrCreateNewRow>& rows, const DDModuleRecord& module,
                                        const GUID& parentId) {
    const GUID entryId = qx::kfe::MakeGUID().Get();
    const HICON icon =
        LoadWizardImage(GetOwner(), IsMakersChassis() ? L"ECAT_BrevModule.png" : L"ECAT_Module.png");
    CzrCreateNewRow row = MakeStringRow(0, icon, entryId, parentId, kRowCreates, kRowSelectable);
    // The row was made with string id 0, so its visible name comes from this catalog text.
    row.nameText = CatalogText(module.name);
    // The module is remembered before its row is added. If memory runs out between the two, an id
    // without a row remains, which nobody can choose, instead of a row that CreateItem would
    // reject.
    entryRecords_.emplace(entryId, module);
    rows.push_back(std::move(row));
}

bool CModuleItemCreateNew::AddModuleCodeRows(std::vector<CzrCreateNewRow>& rows, ConfDDManager& manager,
                                             const DDDeviceRecord& device, const GUID& rootId) {
    const std::vector<std::uint32_t> codes = FetchCatalogList<std::uint32_t>(
        [&](std::uint32_t capacity, std::uint32_t* buffer, std::uint32_t* count) {
            return manager.GetModuleCodes(vendorId_, &device, capacity, buffer, count);
        });
    for (const std::uint32_t code : codes) {
        logic::UniqueProfileObject profile;
        // A code without a profile has no name to show and gets no row.
        if (manager.FindModuleProfile(vendorId_, code, nullptr, 0, profile.Receive()) != 0 || !profile) {
            continue;
        }
        DDModuleRecord module{};
        module.identity.vendorId = vendorId_;
        module.identity.productCode = code;
        // The room is given in bytes but the reader counts characters: 256 bytes are 128 units of
        // two bytes each.
        wchar_t name[kModuleNameBytes / sizeof(wchar_t)] = {};
        qx::kfe::StringBase<wchar_t> text;
        logic::ReadProfileText(profile, kDDPropertyTypeName, name, kModuleNameBytes / sizeof(wchar_t), text);
        CopyText(module.name, text.c_str());
        AddModuleRow(rows, module, rootId);
    }
    // Tells whether the catalog had codes, not whether rows came of them. Codes without any
    // profile still keep FillEntries from asking for slot groups.
    return !codes.empty();
}

bool CModuleItemCreateNew::AddSlotGroupRows(std::vector<CzrCreateNewRow>& rows, ConfDDManager& manager,
                                            const DDDeviceRecord& device, const GUID& rootId) {
    const std::vector<DDSlotGroupRecord> groups = FetchCatalogList<DDSlotGroupRecord>(
        [&](std::uint32_t capacity, DDSlotGroupRecord* buffer, std::uint32_t* count) {
            return manager.GetSlotGroups(vendorId_, &device, capacity, buffer, count);
        });
    for (const DDSlotGroupRecord& group : groups) {
        std::vector<DDModuleRecord> modules = FetchCatalogList<DDModuleRecord>(
            [&](std::uint32_t capacity, DDModuleRecord* buffer, std::uint32_t* count) {
                return manager.GetSlotGroupModules(vendorId_, &device, &group, capacity, buffer, count);
            });
        // A group without modules gets no folder, so no empty folder shows up in the wizard.
        if (modules.empty()) {
            continue;
        }
        const GUID groupId = qx::kfe::MakeGUID().Get();
        folderIds_.insert(groupId);
        CzrCreateNewRow row = MakeStringRow(0, LoadWizardImage(GetOwner(), L"Folder.png"), groupId, rootId,
                                            kRowFolder, kRowPlain);
        row.nameText = CatalogText(group.name);
        rows.push_back(std::move(row));
        for (DDModuleRecord& module : modules) {
            // The identity is completed here because CreateItem builds the module from it alone:
            // the vendor is the slave's, and the product code is the module's identity code.
            module.identity.vendorId = vendorId_;
            module.identity.productCode = module.identityCode;
            AddModuleRow(rows, module, groupId);
        }
    }
    return !groups.empty();
}

HRESULT CModuleItemCreateNew::FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) {
    const HRESULT result = CzrCreateNewWizard::FillEntries(rows, category);
    // Forgets the last listing before the early return below, so a slave that isn't modular leaves
    // no old ids choosable.
    entryRecords_.clear();
    folderIds_.clear();
    offeredNothingFound_ = false;
    if (!modular_) {
        return result;
    }
    try {
        const GUID rootId = qx::kfe::MakeGUID().Get();
        folderIds_.insert(rootId);
        rows.push_back(MakeStringRow(kRootName, LoadWizardImage(GetOwner(), L"Folder.png"), rootId, GUID_NULL,
                                     kRowFolder, kRowPlain));
        const DDDeviceRecord device = SlaveDeviceRecord();
        ConfDDManager* const manager = helper_.GetDDManager();
        // The order matters: slot groups are asked for only when the catalog has no module codes
        // for the device, and the row for an empty result follows only when both lists are empty
        // or there is no manager.
        if (manager != nullptr && (AddModuleCodeRows(rows, *manager, device, rootId) ||
                                   AddSlotGroupRows(rows, *manager, device, rootId))) {
            return result;
        }
        rows.push_back(MakeStringRow(kNothingFoundName, LoadWizardImage(GetOwner(), L"ECAT_NoItem.png"),
                                     kModuleType, rootId, kRowCreates, kRowSelectable));
        // Set only after the row has been added, so CreateItem accepts kModuleType as a choice
        // only when that row was really offered.
        offeredNothingFound_ = true;
    } catch (const std::bad_alloc&) {
        // The rows end where memory ran out; what was listed stays choosable.
    }
    return result;
}

HRESULT STDMETHODCALLTYPE CModuleItemCreateNew::CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG,
                                                           QXIM* record) noexcept try {
    if (parent == nullptr || chosenEntry == nullptr || record == nullptr) {
        return E_POINTER;
    }
    // Choosing the row for an empty result counts as success, but nothing is made and record stays
    // untouched.
    if (offeredNothingFound_ && ::IsEqualGUID(*chosenEntry, kModuleType)) {
        return S_OK;
    }
    if (folderIds_.count(*chosenEntry) != 0) {
        return S_FALSE;
    }
    const auto entry = entryRecords_.find(*chosenEntry);
    if (entry == entryRecords_.end()) {
        return E_INVALIDARG;
    }
    const DDModuleRecord chosen = entry->second;
    auto* const owner = dynamic_cast<COVProvider*>(GetOwner());
    if (owner == nullptr) {
        return E_FAIL;
    }
    const bool chassis = IsECATBrevSlaveType(&parent->type);
    // Only the three slave types can carry modules. The check uses the type in the parent's
    // record, before the item is looked up.
    if (!IsECATEnetSlaveType(&parent->type) && !IsECATEbusSlaveType(&parent->type) && !chassis) {
        return E_INVALIDARG;
    }
    CqxComPtr<IUnknown> found;
    HRESULT result = owner->SiteFindItem(parent, found.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> parentItem;
    result = parentItem.QueryFrom(found.Get());
    if (FAILED(result)) {
        return result;
    }
    logic::CSlaveLogicItem* const slave = SlaveOf(*parentItem.Get(), result);
    if (slave == nullptr) {
        return result;
    }
    const logic::ModuleIdentity identity{chosen.identity.moduleType, chosen.identity.vendorId,
                                         chosen.identity.productCode, chosen.identity.revisionNumber,
                                         chosen.identity.serialNumber};
    logic::CModuleLogicItem* made = nullptr;
    // The user doesn't choose a slot; the slave supplies the next free one. CreateItem passes the
    // catalog name along, and the name for the project item is read back from the finished module.
    result = slave->CreateModule(identity, CatalogText(chosen.name), slave->NextFreeSlot(), &made);
    if (FAILED(result)) {
        return result;
    }
    NewLogicItemHolder holder(made);
    const SlaveInfo& slaveIdentity = slave->GetIdentity();
    CqxComPtr<IUnknown> created;
    // Keep has to be called before this return, or the holder would take the module out of the
    // slave again. Nothing is written to record, since no item exists.
    if (slaveIdentity.vendorId == kMakerVendorId && slaveIdentity.productCode == kChassisWithoutModuleItems) {
        // The 7321 chassis shows its modules without items of their own.
        holder.Keep();
        return S_OK;
    }
    // For model 7322 the item is made from product code and slot. That call doesn't receive
    // record, so only the ordinary branch passes it on to be filled.
    if (slaveIdentity.vendorId == kMakerVendorId && slaveIdentity.productCode == kChassisWithModrixItems) {
        result = CreateModuleItemForLogicItem(owner, parent, chosen.identity.productCode, made->GetSlot(),
                                              made, created.Receive());
    } else {
        const qx::kfe::StringBase<wchar_t> name = made->GetName();
        result =
            AddItemForLogicItem(owner, made, parent, &kModuleType, name.c_str(), record, created.Receive());
    }
    // If the item couldn't be made, the holder removes the module as well and its slot becomes
    // free again.
    if (SUCCEEDED(result)) {
        holder.Keep();
    }
    return result;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
