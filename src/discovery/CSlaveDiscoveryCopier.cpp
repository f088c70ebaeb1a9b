/*
 * Lists the slaves on a master's bus and copies the chosen ones into the project. Discover gives
 * each position it keeps an identity and a status, and stores both twice: in records_, by the
 * record handed to the host, and in byPosition_, by bus position. DescribeRecord and CopyItems
 * look records up there, so Discover has to run before them. CopyItems puts a slave into the logic
 * model first, then makes its project item, then brings its modules in. An E-bus slave (physics
 * 'K') goes under the nearest earlier Ethernet device (physics 'Y'), which byPosition_ serves to
 * find.
 */
#include "discovery/CSlaveDiscoveryCopier.h"

#include "discovery/DiscoveredModules.h"
#include "discovery/ProjectItemsForLogicItems.h"
#include "framework/BoundaryGuard.h"
#include "framework/HostServicesAccess.h"
#include "framework/NextQXIM.h"
#include "model/CMasterLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "model/ProfileObjects.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "qx/kfe/NumberConversion.h"

#include <algorithm>
#include <cstring>

namespace qx::ecat::configurator::ov {
namespace {

constexpr std::uint32_t kScanPeriodLimit = 1000000;
constexpr std::uint32_t kOfflineAdapterIndex = 256;
constexpr std::uint32_t kRetiredChassisProduct = 7321;
constexpr std::uint32_t kChassisVendor = 716;
// In slave discovery: the slave is in the project already, or an E-bus slave has no head.
constexpr HRESULT kAlreadyPlaced = static_cast<HRESULT>(0x800544AB);
constexpr HRESULT kCableBroken = static_cast<HRESULT>(0x80054540);
// These two listing results leave the list empty without a message row; any other nonzero result
// shows one.
constexpr HRESULT kQuietBusFailureA = static_cast<HRESULT>(0x8005441B);
constexpr HRESULT kQuietBusFailureB = static_cast<HRESULT>(0x8005441C);

constexpr ULONG kScanPeriodText = 104;
constexpr ULONG kNoConnectionText = 119;
constexpr ULONG kOfflineMasterText = 122;
constexpr ULONG kAlreadyInProjectText = 126;
constexpr ULONG kNotRecognizedText = 135;
constexpr ULONG kReplacesText = 140;
constexpr ULONG kUnknownDeviceText = 145;
constexpr ULONG kCableBrokenText = 165;
constexpr ULONG kNoHeadProfileText = 166;

bool IsChassisIdentity(const SlaveInfo& identity) noexcept {
    return identity.vendorId == kChassisVendor && logic::CSlaveLogicItem::IsChassisProduct(identity.productCode);
}

// An empty text begins with no unit, so a device without physics counts neither as E-bus nor as a
// head.
bool BeginsWith(const qx::kfe::StringBase<wchar_t>& text, wchar_t unit) noexcept {
    return !text.IsEmpty() && *text.c_str() == unit;
}

// The array is zeroed first and at most its size less one is copied, so a terminator remains and a
// longer name is cut.
void SetTypeName(SlaveInfo& identity, const qx::kfe::StringBase<wchar_t>& name) noexcept {
    std::memset(identity.typeName, 0, sizeof identity.typeName);
    const std::size_t units = std::min<std::size_t>(name.Length(), std::size(identity.typeName) - 1);
    std::memcpy(identity.typeName, name.c_str(), units * sizeof(wchar_t));
}

// The project item of the item id through the provider's site, and its identity.
HRESULT SiteItemRecord(COVProvider* provider, const GUID& itemId, QXIM& record) {
    CqxComPtr<IUnknown> site;
    HRESULT result = provider->QuerySiteInterface(site.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProject> project;
    if (FAILED(result = project.QueryFrom(site.Get()))) {
        return result;
    }
    CqxComPtr<IovProjectItem> item;
    if (FAILED(result = project->FindItem(itemId, item.Receive()))) {
        return result;
    }
    // The search can succeed and still hand out no item; that becomes a failure here, before the
    // pointer is used.
    if (!item) {
        return E_FAIL;
    }
    return item->GetQXIM(&record);
}

} // namespace

const wchar_t* CSlaveDiscoveryCopier::GetIconName(const GUID& type) noexcept {
    return ::IsEqualGUID(type, kBrevSlaveType) ? L"ECAT_BREVSlave.png" : L"ECAT_Slave.png";
}

// The source item is held only for the length of the call; the caller gets a plain pointer that it
// does not own.
HRESULT CSlaveDiscoveryCopier::GetMaster(logic::CMasterLogicItem*& master) const {
    CqxComPtr<IovProjectItem> item;
    return GetSourceLogicItem(master, item);
}

// On false both outputs are left as they were. A null typeName skips that text, for callers that
// want only the physics.
bool CSlaveDiscoveryCopier::ReadProfile(const SlaveInfo& identity, qx::kfe::StringBase<wchar_t>* typeName,
                                        qx::kfe::StringBase<wchar_t>& physics) const {
    ConfDDManager* const manager = helper_->GetDDManager();
    if (manager == nullptr) {
        return false;
    }
    logic::UniqueProfileObject profile;
    if (manager->FindSlaveProfile(identity, profile.Receive()) != 0 || !profile) {
        return false;
    }
    wchar_t buffer[256] = {};
    if (typeName != nullptr) {
        logic::ReadProfileText(profile, kDDPropertyTypeName, buffer, 256, *typeName);
    }
    // Five units leave room for four characters and the terminator; the callers here look only at
    // the first character.
    wchar_t physicsBuffer[5] = {};
    logic::ReadProfileText(profile, kDDPropertyPhysics, physicsBuffer, 5, physics);
    return true;
}

HRESULT CSlaveDiscoveryCopier::Discover(std::vector<QXIM>& records) {
    logic::CMasterLogicItem* master = nullptr;
    const HRESULT reached = GetMaster(master);
    if (FAILED(reached)) {
        return reached;
    }
    message_ = false;
    std::vector<SlaveIdRecord> bus;
    // The scan period and the adapter are checked before the bus is touched, and the first
    // condition that holds picks the message. A period of exactly 1000000 still passes; 1000001
    // does not.
    if (master->GetScanPeriod() > kScanPeriodLimit) {
        message_ = true;
        messageId_ = kScanPeriodText;
    } else if (master->GetAdapterIndex() == kOfflineAdapterIndex) {
        message_ = true;
        messageId_ = kOfflineMasterText;
    } else if (const HRESULT listed = master->EnumTargetSlaves(bus); listed != 0) {
        // Whatever a failed listing left in the list is dropped, so no records come from a partial
        // bus.
        bus.clear();
        if (listed != kQuietBusFailureA && listed != kQuietBusFailureB) {
            message_ = true;
            messageId_ = listed == kCableBroken ? kCableBrokenText : kNoConnectionText;
        }
    }
    for (std::size_t i = 0; i < bus.size(); ++i) {
        const SlaveIdRecord& found = bus[i];
        // The passed-over device gets no entry in either map, but the index still counts it. With
        // this product at index 1 of three devices, the entries are at positions 0 and 2, and the
        // gap at 1 ends a head search.
        if (found.productCode == kRetiredChassisProduct) {
            continue;
        }
        const auto position = static_cast<std::uint16_t>(i);
        SlaveDiscoveryEntry entry;
        entry.identity.vendorId = found.vendorId;
        entry.identity.productCode = found.productCode;
        entry.identity.revisionNumber = found.revisionNumber;
        entry.identity.serialNumber = found.serialNumber;
        entry.identity.positionAddress = position;
        // The type comes from vendor and product alone, so a device without a profile gets one
        // too.
        const GUID& type = IsChassisIdentity(entry.identity) ? kBrevSlaveType : kEnetSlaveType;
        qx::kfe::StringBase<wchar_t> typeName;
        qx::kfe::StringBase<wchar_t> physics;
        // Without a profile the device is not matched against the project, and a general text
        // stands in for its type name in the label.
        if (!ReadProfile(entry.identity, &typeName, physics)) {
            SetTypeName(entry.identity, Text(kUnknownDeviceText));
            entry.status = kNoProfile;
        } else {
            // The match result is stored as the status unchanged, so its values have to agree with
            // the k constants that DescribeRecord and CopyItems test.
            entry.status = static_cast<std::int32_t>(master->MatchSlaveAtPosition(entry.identity));
            SetTypeName(entry.identity, typeName);
            if (BeginsWith(physics, L'K')) {
                // The head is the nearest Ethernet device before it; a device without profile on
                // the way hides it. A position without entry (a passed-over chassis) ends the
                // search as the bus's start does.
                for (std::uint16_t p = position; p-- > 0;) {
                    // The walk starts just before the slave and runs to the bus start: position 3
                    // looks at 2, 1 and 0, and position 0 looks at nothing.
                    const auto before = byPosition_.find(p);
                    if (before == byPosition_.end()) {
                        break;
                    }
                    if (before->second.status == kNoProfile) {
                        // Example: with 'Y' at 0, an unknown device at 1 and 'K' at 2, the slave
                        // at 2 ends here, because the unknown device might be its head. If the
                        // walk finds no head and no unknown device, the matched status stays.
                        entry.status = kNoHeadProfile;
                        break;
                    }
                    // Entries do not keep the physics, so it is read again from the earlier
                    // device's profile. Another E-bus device on the way does not end the walk.
                    qx::kfe::StringBase<wchar_t> headPhysics;
                    if (ReadProfile(before->second.identity, nullptr, headPhysics) && BeginsWith(headPhysics, L'Y')) {
                        break;
                    }
                }
            }
        }
        const QXIM record = NewRecord(type);
        // The maps hold separate copies of the entry. CopyItems later updates only the one in
        // byPosition_, so the status in records_ stays as discovered.
        records_.insert_or_assign(record, entry);
        byPosition_.insert_or_assign(position, entry);
    }
    if (message_) {
        // The message row has a blank entry whose position would read as 0, so it stays out of
        // byPosition_, where it would pass for a real device.
        QXIM record = NewRecord(kEnetSlaveType);
        records_.insert_or_assign(record, SlaveDiscoveryEntry{});
        messageRecords_.push_back(std::move(record));
    }
    // The rows come out in the order of the map's key comparison, which need not be the bus order.
    for (const auto& entry : records_) {
        records.push_back(entry.first);
    }
    return S_OK;
}

HRESULT CSlaveDiscoveryCopier::DescribeRecord(const QXIM& record, IovHostServices& services,
                                              IpcDescriptionSink& sink) {
    // Once a message is set, whichever record is asked for is described with its text and cannot
    // be copied.
    if (message_) {
        return DescribeUnder(sink, Text(static_cast<long>(messageId_)), IconOf(services, L"Warning.png"), OwnRecord(),
                             kCopyRecordNotCopyable);
    }
    const auto found = records_.find(record);
    if (found == records_.end()) {
        const QXIM top;
        return sink.DescribeRecord(L"ECAT Provider", nullptr, &top, 0, 0);
    }
    const SlaveDiscoveryEntry& entry = found->second;
    qx::kfe::StringBase<wchar_t> label(entry.identity.typeName);
    // A type name "Drive" at position 3 gives "Drive (Address 3) ". The in-project text follows on
    // the same line, the other status texts on a new one.
    label += L" (Address ";
    label.Append(qx::kfe::UInt16ToString(entry.identity.positionAddress));
    label += L") ";
    ULONG flags = 0;
    switch (entry.status) {
    case kInProject:
        label.Append(Text(kAlreadyInProjectText));
        flags = kCopyRecordNotCopyable;
        break;
    // The flags stay 0 here: the row can be copied, and copying it replaces the project's slave at
    // that position.
    case kOtherDevice:
        label += L"\n";
        label.Append(Text(kReplacesText));
        break;
    case kNoProfile:
        label += L"\n";
        label.Append(Text(kNotRecognizedText));
        flags = kCopyRecordNotCopyable;
        break;
    case kNoHeadProfile:
        label += L"\n";
        label.Append(Text(kNoHeadProfileText));
        flags = kCopyRecordNotCopyable;
        break;
    default:
        break;
    }
    return DescribeUnder(sink, label, IconOf(services, GetIconName(record.type)), OwnRecord(), flags);
}

HRESULT STDMETHODCALLTYPE CSlaveDiscoveryCopier::CopyItems(IEnumQXIM* chosen, IpcEnumConflict*, DWORD_PTR, DWORD_PTR,
                                                           DWORD_PTR) noexcept try {
    if (chosen == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectItem> masterItem;
    QXIM masterRecord;
    HRESULT result = GetSourceItemAndRecord(masterItem, masterRecord);
    if (FAILED(result)) {
        return result;
    }
    bool several = false;
    {
        // Asking for two records tells whether more than one was chosen: a single choice fetches
        // 1, three choices fetch 2. The reset is needed so that the loop below starts again at the
        // first record.
        QXIM pair[2];
        ULONG fetched = 0;
        several = chosen->Next(2, pair, &fetched) == S_OK && fetched == 2;
        chosen->Reset();
    }
    // Both answers live outside the loop, so what is set while one slave's modules come in still
    // holds for the next slaves.
    bool answerForAll = false;
    bool goOn = false;
    // A slave whose modules came in only in part does not stop the copy; the failure is answered
    // at the end.
    HRESULT modulesFailure = S_OK;
    for (;;) {
        QXIM record;
        const HRESULT next = NextQXIM(*chosen, record);
        if (FAILED(next)) {
            return next;
        }
        if (next != S_OK) {
            break;
        }
        const auto found = records_.find(record);
        const bool message = IsMessageRecord(record);
        if (found == records_.end() || message) {
            continue;
        }
        // Rows described as not to be copied stay out of the project, whatever the host passes.
        if (found->second.status == kNoProfile || found->second.status == kNoHeadProfile) {
            continue;
        }
        const SlaveInfo identity = found->second.identity;
        logic::CMasterLogicItem* master = nullptr;
        if (FAILED(result = GetMaster(master))) {
            return result;
        }
        logic::CSlaveLogicItem* slave = nullptr;
        result = AddSlaveAtPosition(identity, master, &slave);
        // This is no failure here. It also occurs when a chosen head was already copied for an
        // E-bus slave handled before it.
        if (result == kAlreadyPlaced) {
            continue;
        }
        if (FAILED(result)) {
            return result;
        }
        // From here until Keep, the slave is in the model without a project item. Keep must be
        // called only after the item is made; the failure returns in between leave it uncalled.
        NewLogicItemHolder holder(slave);
        QXIM created;
        if (logic::IsEbusPhysics(slave->GetPhysicsType())) {
            QXIM head;
            // The head must have its project item first, since its record is the parent of the new
            // item. A failure here ends the whole copy, including the records not yet reached.
            if (FAILED(result = FindOrCopyHead(identity.positionAddress, master, masterRecord, head))) {
                return result;
            }
            const qx::kfe::StringBase<wchar_t> name = slave->GetName();
            CqxComPtr<IUnknown> item;
            result = AddItemForLogicItem(provider_, slave, &head, &kEbusSlaveType, name.c_str(), &created,
                                         item.Receive());
        } else {
            result = AddHeadItem(slave, masterRecord, created);
        }
        if (FAILED(result)) {
            return result;
        }
        holder.Keep();
        // A later E-bus slave now finds this position in the project and uses its item as head
        // instead of creating it again.
        byPosition_.insert_or_assign(identity.positionAddress, SlaveDiscoveryEntry{identity, kInProject});
        const HRESULT modules = DiscoverModulesOfNewSlave(provider_, slave, several, &answerForAll, &goOn);
        // Only the first module failure is kept, and the loop goes on to the next slave.
        if (FAILED(modules) && SUCCEEDED(modulesFailure)) {
            modulesFailure = modules;
        }
    }
    return modulesFailure;
}
QX_CATCH_RETURN()

HRESULT CSlaveDiscoveryCopier::AddHeadItem(logic::CSlaveLogicItem* slave, const QXIM& masterRecord, QXIM& created) {
    const qx::kfe::StringBase<wchar_t> name = slave->GetName();
    const GUID& type = slave->IsChassis() ? kBrevSlaveType : kEnetSlaveType;
    CqxComPtr<IUnknown> item;
    return AddItemForLogicItem(provider_, slave, &masterRecord, &type, name.c_str(), &created, item.Receive());
}

// Walks toward the bus start until a 'Y' device gives the head. With 'Y' at 0 and 'K' at 1 and 2,
// the search for 2 passes 1 and takes 0. A head already in the project gives its item's record; a
// new one is placed and given an item first.
HRESULT CSlaveDiscoveryCopier::FindOrCopyHead(std::uint16_t position, logic::CMasterLogicItem* master,
                                              const QXIM& masterRecord, QXIM& head) {
    for (std::uint16_t p = position; p-- > 0;) {
        const auto before = byPosition_.find(p);
        // A passed-over chassis stands here: no E-bus device has its head before one.
        if (before == byPosition_.end()) {
            break;
        }
        SlaveDiscoveryEntry& entry = before->second;
        // An E-bus device stands only under an Ethernet slave: one behind a chassis has no head.
        if (IsChassisIdentity(entry.identity)) {
            break;
        }
        if (entry.status == kInProject) {
            logic::CSlaveLogicItem* placed = nullptr;
            const std::int32_t located = master->FindSlaveByPosition(p, &placed);
            if (located != 0) {
                return located;
            }
            // A placed slave is judged by the physics in the logic model, a device not yet copied
            // by its profile.
            if (BeginsWith(placed->GetPhysicsType(), L'Y')) {
                return SiteItemRecord(provider_, placed->GetHostItemId(), head);
            }
            continue;
        }
        if (entry.status != kNew && entry.status != kOtherDevice) {
            continue;
        }
        // For kOtherDevice the discovered device's profile counts, not the project's slave there,
        // because that slave is about to be replaced.
        qx::kfe::StringBase<wchar_t> physics;
        if (!ReadProfile(entry.identity, nullptr, physics)) {
            return logic::LogicInvalidArgument;
        }
        if (!BeginsWith(physics, L'Y')) {
            continue;
        }
        logic::CSlaveLogicItem* copied = nullptr;
        HRESULT result = AddSlaveAtPosition(entry.identity, master, &copied);
        if (result == kAlreadyPlaced) {
            continue;
        }
        if (FAILED(result)) {
            return result;
        }
        NewLogicItemHolder holder(copied);
        if (FAILED(result = AddHeadItem(copied, masterRecord, head))) {
            return result;
        }
        holder.Keep();
        // The entry is a reference into byPosition_, so the next E-bus slave behind this head
        // takes the branch for placed devices.
        entry.status = kInProject;
        return S_OK;
    }
    // CopyItems treats this code as a failure when it comes from the head search, but skips the
    // record when AddSlaveAtPosition answers it.
    return kAlreadyPlaced;
}

HRESULT CSlaveDiscoveryCopier::AddSlaveAtPosition(const SlaveInfo& identity, logic::CMasterLogicItem* master,
                                                  logic::CSlaveLogicItem** out) {
    if (master == nullptr || out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    logic::CSlaveLogicItem* slave = nullptr;
    // The first try shows whether another slave holds the position. Only then is the old one
    // removed and the creation tried once more; a second refusal goes back to the caller.
    std::int32_t made = master->CreateSlave(identity, &slave);
    if (made == logic::LogicPlaceTaken) {
        logic::CSlaveLogicItem* old = nullptr;
        if (master->FindSlaveByPosition(identity.positionAddress, &old) == 0 && old != nullptr) {
            CqxComPtr<IUnknown> found;
            CqxComPtr<IovProjectItem> oldItem;
            if (HostServicesFindItem(provider_->GetHostSite(), &old->GetHostItemId(), found.Receive()) == S_OK &&
                oldItem.QueryFrom(found.Get()) == S_OK) {
                CqxComPtr<IovProjectItem> parent;
                // A failure to reach the parent returns before anything is removed, so the old
                // slave keeps its place.
                const HRESULT up = oldItem->GetParent(parent.Receive());
                if (FAILED(up)) {
                    return up;
                }
                // The removed item's object deletes the old slave, which frees the position.
                if (parent) {
                    parent->RemoveChild(oldItem.Get(), 0);
                }
            }
            // An old slave without project item leaves the model too: the position takes the
            // discovered device's identity.
            if (master->FindSlaveByPosition(identity.positionAddress, &old) == 0 && old != nullptr) {
                RemoveOrphanLogicItem(old);
            }
        }
        made = master->CreateSlave(identity, &slave);
    }
    if (made != 0) {
        return made;
    }
    CqxComPtr<IUnknown> existing;
    // Creation can succeed for a slave that is in the project already; an existing project item
    // under its id tells the two apart. The out pointer then stays null, so the caller has no
    // slave to add an item for.
    if (HostServicesFindItem(provider_->GetHostSite(), &slave->GetHostItemId(), existing.Receive()) == S_OK &&
        existing) {
        return kAlreadyPlaced;
    }
    *out = slave;
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
