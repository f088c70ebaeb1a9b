/*
 * Builds the rows of a create-new wizard from the device catalog and turns the chosen row into a
 * slave in the model with its host project item. ExamineTarget comes first and sets mode_, which
 * decides which devices FillEntries lists and which parent and item type CreateItem uses.
 * FillEntries gives the root, vendor, group and device rows fresh GUIDs and remembers them in
 * folderIds_ and entryIdentities_. CreateItem knows a chosen row only by those GUIDs, so it
 * depends on the latest filling.
 */
#include "discovery/CSlaveItemCreateNew.h"

#include "discovery/CatalogList.h"
#include "discovery/CatalogText.h"
#include "discovery/ProjectItemsForLogicItems.h"
#include "discovery/WizardRows.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "model/CMasterLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "qx/kfe/Guid.h"

#include <host/Project.h>

#include <cwchar>
#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

// Name ids that MakeStringRow takes for the two rows whose text does not come from the catalog.
constexpr ULONG kRootName = 110;
constexpr ULONG kNothingFoundName = 151;
constexpr HRESULT kNullArgument = static_cast<HRESULT>(0x80054549);
// Answered by ExamineTarget when the target's property bag links to no slave logic item.
constexpr HRESULT kBadItem = static_cast<HRESULT>(0x80054402);
// The maker of the expansion chassis.
constexpr std::uint32_t kMakerVendorId = 716;

// Both numbers must match, because a product code has a meaning only within its vendor. The answer
// picks the row's icon and later the project item's type, so the two agree for a device offered
// under a master.
bool IsMakersChassis(std::uint32_t vendorId, std::uint32_t productCode) noexcept {
    return vendorId == kMakerVendorId && logic::CSlaveLogicItem::IsChassisProduct(productCode);
}

CzrCreateNewRow MakeTextRow(qx::kfe::StringBase<wchar_t> label, HICON icon, const GUID& entryId,
                            const GUID& parentId, ULONG itemMark, ULONG entryFlags) {
    // The string id stays 0 because the catalog text set on the next line names the row instead of
    // a resource string.
    CzrCreateNewRow row = MakeStringRow(0, icon, entryId, parentId, itemMark, entryFlags);
    row.nameText = std::move(label);
    return row;
}

// The property bag of the host project item; null when it has none.
HRESULT BagOf(IovProjectItem& item, CqxComPtr<IovProjectPropertyBag>& bag) noexcept {
    const HRESULT result = item.GetPropertyBag(bag.Receive());
    // A host that reports success but hands out no bag is turned into E_POINTER, so callers may
    // dereference the bag after checking the result alone.
    return FAILED(result) ? result : bag ? S_OK : E_POINTER;
}

} // namespace

HRESULT STDMETHODCALLTYPE CSlaveItemCreateNew::ExamineTarget(IUnknown* target) noexcept try {
    if (target == nullptr) {
        return kNullArgument;
    }
    CqxComPtr<IovProjectItem> item;
    HRESULT result = item.QueryFrom(target);
    if (FAILED(result)) {
        return result;
    }
    QXIM identity;
    result = item->GetQXIM(&identity);
    if (FAILED(result)) {
        return result;
    }
    // A master needs no linked logic item here; its type alone decides. CreateItem looks up the
    // master logic item later.
    if (IsECATMasterType(&identity.type)) {
        mode_ = Mode::EthernetDevices;
        return S_OK;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    result = BagOf(*item.Get(), bag);
    if (FAILED(result)) {
        return result;
    }
    // The link is read before the slave type is tested, so a target other than a master is refused
    // with kBadItem when no slave is linked, whatever its type. The early returns leave mode_ at
    // its former value.
    const logic::CSlaveLogicItem* const slave = LinkedLogicItem<logic::CSlaveLogicItem>(*bag.Get());
    if (slave == nullptr) {
        return kBadItem;
    }
    // Both conditions are needed: a modular Ethernet slave or a slave of another type ends in
    // Mode::Nothing, and the call still succeeds.
    const bool takesEbus = IsECATEnetSlaveType(&identity.type) && !slave->IsModularDevice();
    mode_ = takesEbus ? Mode::EbusDevices : Mode::Nothing;
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CSlaveItemCreateNew::GetSortKey(ULONG* key) noexcept {
    if (key != nullptr) {
        *key = 0;
    }
    return E_NOTIMPL;
}

std::vector<DDVendorRecord> CSlaveItemCreateNew::EnumVendors(ConfDDManager& manager) {
    return FetchCatalogList<DDVendorRecord>(
        [&](std::uint32_t capacity, DDVendorRecord* buffer, std::uint32_t* count) {
            return manager.GetVendors(capacity, buffer, count);
        });
}

std::vector<DDGroupRecord> CSlaveItemCreateNew::EnumGroups(ConfDDManager& manager, std::uint32_t vendorId) {
    return FetchCatalogList<DDGroupRecord>(
        [&](std::uint32_t capacity, DDGroupRecord* buffer, std::uint32_t* count) {
            return manager.GetGroups(vendorId, capacity, buffer, count);
        });
}

std::vector<DDDeviceRecord> CSlaveItemCreateNew::EnumDevices(ConfDDManager& manager, std::uint32_t vendorId,
                                                             const DDGroupRecord& group) {
    return FetchCatalogList<DDDeviceRecord>(
        [&](std::uint32_t capacity, DDDeviceRecord* buffer, std::uint32_t* count) {
            return manager.GetDevices(vendorId, &group, 0, capacity, buffer, count);
        });
}

// Only the first letter of the port physics counts. A device with "YKK" is offered under a master,
// one with "KK" under an Ethernet slave, and one with an empty text under neither.
bool CSlaveItemCreateNew::FitsMode(const DDDeviceRecord& device) const noexcept {
    switch (mode_) {
    case Mode::EthernetDevices:
        return device.physics[0] == L'Y';
    case Mode::EbusDevices:
        return device.physics[0] == L'K';
    case Mode::Nothing:
        break;
    }
    return false;
}

std::vector<CSlaveItemCreateNew::GroupDevices>
CSlaveItemCreateNew::FilterByPortPhysics(ConfDDManager& manager, std::uint32_t vendorId) const {
    std::vector<GroupDevices> kept;
    // Each group costs its own catalog query, and the filter runs on the copied records, so the
    // result holds no pointers into the manager.
    for (const DDGroupRecord& group : EnumGroups(manager, vendorId)) {
        std::vector<DDDeviceRecord> devices;
        for (const DDDeviceRecord& device : EnumDevices(manager, vendorId, group)) {
            if (FitsMode(device)) {
                devices.push_back(device);
            }
        }
        if (!devices.empty()) {
            kept.emplace_back(group, std::move(devices));
        }
    }
    return kept;
}

qx::kfe::StringBase<wchar_t> CSlaveItemCreateNew::FormatDeviceLabel(const DDDeviceRecord& device) {
    qx::kfe::StringBase<wchar_t> label = CatalogText(device.name);
    // A 32-bit revision has at most eight hexadecimal digits, so 16 characters hold it with its
    // terminator. Revision 0x120000 of a device "Coupler" with type name "AB100" gives "Coupler
    // (AB100-120000)".
    wchar_t revision[16] = {};
    std::swprintf(revision, 16, L"%X", static_cast<unsigned>(device.revisionNumber));
    label += L" (";
    label.Append(CatalogText(device.typeName));
    label += L"-";
    label += revision;
    label += L")";
    return label;
}

void CSlaveItemCreateNew::AddVendorRows(std::vector<CzrCreateNewRow>& rows, const DDVendorRecord& vendor,
                                        const std::vector<GroupDevices>& groups, const GUID& rootId) {
    CzrProvider* const owner = GetOwner();
    const GUID vendorId = qx::kfe::MakeGUID().Get();
    // The id is recorded before its row is pushed. If memory runs out between the two, no folder
    // row is shown that CreateItem would not recognise.
    folderIds_.insert(vendorId);
    rows.push_back(MakeTextRow(CatalogText(vendor.name), LoadWizardImage(owner, L"Folder.png"), vendorId,
                               rootId, kRowFolder, kRowPlain));
    for (const auto& [group, devices] : groups) {
        const GUID groupId = qx::kfe::MakeGUID().Get();
        folderIds_.insert(groupId);
        rows.push_back(MakeTextRow(CatalogText(group.name), LoadWizardImage(owner, L"Folder.png"), groupId,
                                   vendorId, kRowFolder, kRowPlain));
        for (const DDDeviceRecord& device : devices) {
            const GUID deviceId = qx::kfe::MakeGUID().Get();
            const bool chassis = IsMakersChassis(vendor.vendorId, device.productCode);
            const HICON icon = LoadWizardImage(owner, chassis ? L"ECAT_BREVSlave.png" : L"ECAT_Slave.png");
            CzrCreateNewRow row =
                MakeTextRow(FormatDeviceLabel(device), icon, deviceId, groupId, kRowCreates, kRowSelectable);
            // The full identity is stored under the row's GUID, since the row itself carries only
            // text and ids. Storing it before the push keeps a visible device row from lacking its
            // identity when memory runs out.
            entryIdentities_.emplace(
                deviceId, logic::MakeSlaveInfo(vendor.vendorId, device.productCode, device.revisionNumber,
                                               device.serialNumber, CatalogText(device.typeName)));
            rows.push_back(std::move(row));
        }
    }
}

HRESULT CSlaveItemCreateNew::FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) {
    // The base fills its part first, and its result is returned at the end even when catalog rows
    // were added after it.
    const HRESULT result = CzrCreateNewWizard::FillEntries(rows, category);
    // Ids from an earlier filling are forgotten even when the mode offers nothing, so CreateItem
    // answers E_INVALIDARG for a row from an older list.
    entryIdentities_.clear();
    folderIds_.clear();
    offeredNothingFound_ = false;
    if (mode_ == Mode::Nothing) {
        return result;
    }
    try {
        CzrProvider* const owner = GetOwner();
        const GUID rootId = qx::kfe::MakeGUID().Get();
        folderIds_.insert(rootId);
        // GUID_NULL as the parent puts this row at the top; vendor rows hang below rootId.
        rows.push_back(MakeStringRow(kRootName, LoadWizardImage(owner, L"Folder.png"), rootId, GUID_NULL,
                                     kRowFolder, kRowPlain));
        ConfDDManager* const manager = CProviderHelper::Instance().GetDDManager();
        const std::vector<DDVendorRecord> vendors =
            manager != nullptr ? EnumVendors(*manager) : std::vector<DDVendorRecord>();
        // A missing manager and an empty vendor list end alike in the nothing-found row. A catalog
        // that has vendors but no fitting device shows the root row alone.
        if (vendors.empty()) {
            // This row carries the fixed kEnetSlaveType as its id instead of a fresh GUID.
            // CreateItem recognises it by that id together with offeredNothingFound_.
            rows.push_back(MakeStringRow(kNothingFoundName, LoadWizardImage(owner, L"ECAT_NoItem.png"),
                                         kEnetSlaveType, rootId, kRowCreates, kRowSelectable));
            offeredNothingFound_ = true;
            return result;
        }
        for (const DDVendorRecord& vendor : vendors) {
            // The manager cannot be null here, because without one the vendor list is empty and
            // the method has already returned.
            const std::vector<GroupDevices> groups = FilterByPortPhysics(*manager, vendor.vendorId);
            if (!groups.empty()) {
                AddVendorRows(rows, vendor, groups, rootId);
            }
        }
    } catch (const std::bad_alloc&) {
        // The rows end where memory ran out; what was listed stays choosable.
    }
    return result;
}

HRESULT STDMETHODCALLTYPE CSlaveItemCreateNew::CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG,
                                                          QXIM* record) noexcept try {
    if (parent == nullptr || chosenEntry == nullptr || record == nullptr) {
        return kNullArgument;
    }
    // The flag keeps the type GUID from being accepted when the row was not offered in the latest
    // filling.
    if (offeredNothingFound_ && ::IsEqualGUID(*chosenEntry, kEnetSlaveType)) {
        return S_OK;
    }
    if (folderIds_.count(*chosenEntry) != 0) {
        return S_FALSE;
    }
    const auto entry = entryIdentities_.find(*chosenEntry);
    if (entry == entryIdentities_.end()) {
        return E_INVALIDARG;
    }
    auto* const owner = dynamic_cast<COVProvider*>(GetOwner());
    if (owner == nullptr) {
        return E_FAIL;
    }
    CqxComPtr<IUnknown> found;
    HRESULT result = owner->SiteFindItem(parent, found.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> masterItem;
    result = masterItem.QueryFrom(found.Get());
    if (FAILED(result)) {
        return result;
    }
    // In this mode the parent is an Ethernet slave, and the master is expected one level above it.
    // The new project item still goes under the parent; only the logic item is attached to the
    // master.
    if (mode_ == Mode::EbusDevices) {
        CqxComPtr<IovProjectItem> above;
        result = masterItem->GetParent(above.Receive());
        if (FAILED(result)) {
            return result;
        }
        masterItem = std::move(above);
        // GetParent may succeed without an item, and the bag is read through this pointer next.
        if (!masterItem) {
            return E_POINTER;
        }
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    result = BagOf(*masterItem.Get(), bag);
    if (FAILED(result)) {
        return result;
    }
    // A slave without its master would stand nowhere in the model.
    logic::CMasterLogicItem* const master = LinkedLogicItem<logic::CMasterLogicItem>(*bag.Get());
    if (master == nullptr) {
        return E_FAIL;
    }
    // The search takes the lowest gap: with 0, 1 and 3 in use the slave gets 2. The test against
    // 0xFFFF ends the loop before the 16-bit counter could wrap to 0 and run forever.
    std::uint16_t position = 0;
    while (master->IsPositionAddressUsed(position) && position != 0xFFFF) {
        ++position;
    }
    auto made =
        std::make_unique<logic::CSlaveLogicItem>(entry->second, master, qx::kfe::StringBase<wchar_t>());
    // From here the holder answers for the slave: each return before Keep takes it out of the
    // model again.
    NewLogicItemHolder holder(made.release());
    auto* const slave = static_cast<logic::CSlaveLogicItem*>(holder.Get());
    // The constructor reports failure through the status, so it is checked before the slave gets a
    // position or a project item.
    if (slave->GetStatus() < 0) {
        return logic::LogicCreationFailed;
    }
    slave->SetPositionAddress(position);
    const SlaveInfo& identity = slave->GetIdentity();
    // The mode is tested first, so a device created under an Ethernet slave gets the E-bus type
    // whatever its identity. Under a master, the maker's chassis is told apart from other Ethernet
    // slaves.
    const GUID& type = mode_ == Mode::EbusDevices                                 ? kEbusSlaveType
                       : IsMakersChassis(identity.vendorId, identity.productCode) ? kBrevSlaveType
                                                                                  : kEnetSlaveType;
    const qx::kfe::StringBase<wchar_t> name = slave->GetName();
    CqxComPtr<IUnknown> created;
    result = AddItemForLogicItem(owner, slave, parent, &type, name.c_str(), record, created.Receive());
    // The slave stays in the model only once its project item exists, so the two come into being
    // together or not at all.
    if (SUCCEEDED(result)) {
        holder.Keep();
    }
    return result;
}
// Memory running out gets the model's own result code here, unlike in ExamineTarget.
QX_CATCH_RETURN_OUT_OF_MEMORY_AS(logic::LogicOutOfMemory)

} // namespace qx::ecat::configurator::ov
