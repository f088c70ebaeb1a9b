/*
 * Lists the modules detected at a slave as records and turns the chosen ones into module logic
 * items with project items. Discover fills records_ with a status for each module, or sets one
 * message in place of the modules; DescribeRecord and CopyItems then look the records up there, so
 * Discover has to come first. The status is the shared rule: it picks the text and icon, decides
 * whether a row can be selected, and is tested again before anything is copied.
 */
#include "discovery/CModuleDiscoveryCopier.h"

#include "discovery/DiscoveredModules.h"
#include "discovery/DiscoveryWarnings.h"
#include "discovery/ProjectItemsForLogicItems.h"
#include "framework/BoundaryGuard.h"
#include "framework/HostServicesAccess.h"
#include "framework/NextQXIM.h"
#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/ModuleRequestRecord.h"
#include "model/ProfileObjects.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemNumberText.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"
#include "qx/kfe/NumberConversion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qx::ecat::configurator::ov {
namespace {

constexpr std::uint32_t kScanPeriodLimit = 1000000;
constexpr std::uint32_t kOfflineAdapterIndex = 256;
constexpr std::uint32_t kMakerPciVendorId = 0x1C47;
constexpr std::int32_t kCableBroken = static_cast<std::int32_t>(0x80054540);
constexpr std::int32_t kActiveModeFpga = static_cast<std::int32_t>(0x80054519);

constexpr ULONG kScanPeriodText = 104;
constexpr ULONG kNoConnectionText = 119;
constexpr ULONG kAlreadyInProjectText = 126;
constexpr ULONG kNotRecognizedText = 136;
constexpr ULONG kUnsupportedText = 137;
constexpr ULONG kReplacesText = 141;
constexpr ULONG kAnText = 142;
constexpr ULONG kOfflineDeviceText = 147;
constexpr ULONG kUseWithScanText = 157;
constexpr ULONG kRemoveFirstText = 158;
constexpr ULONG kCableBrokenText = 165;
constexpr ULONG kActiveModeText = 170;

// Clears the whole field, then copies at most N - 1 units, so the text always ends in a zero. A
// text of 300 characters put into the 256 units of otherName keeps its first 255.
template <std::size_t N>
void CopyText(wchar_t (&target)[N], const wchar_t* text) noexcept {
    std::memset(target, 0, sizeof target);
    const std::size_t units = std::min<std::size_t>(std::wcslen(text), N - 1);
    std::memcpy(target, text, units * sizeof(wchar_t));
}

} // namespace

// State 0 gives the normal icon, 1 the gray one and any other the warning. Status 4 therefore
// shows a warning although its row can be selected. A type other than the two known ones gets the
// plain module icon whatever the state.
const wchar_t* CModuleDiscoveryCopier::GetIconName(const GUID& type, std::int32_t state) noexcept {
    if (::IsEqualGUID(type, kBrevModulePeekType)) {
        return state == 1 ? L"ECAT_BrevModuleGray.png" : state == 0 ? L"ECAT_BrevModule.png"
                                                                    : L"ECAT_BrevModuleWarning.png";
    }
    if (::IsEqualGUID(type, kModuleType)) {
        return state == 1 ? L"ECAT_ModuleGray.png" : state == 0 ? L"ECAT_Module.png" : L"ECAT_ModuleWarning.png";
    }
    return L"ECAT_Module.png";
}

HRESULT CModuleDiscoveryCopier::GetSlave(logic::CSlaveLogicItem*& slave, CqxComPtr<IovProjectItem>& item) const {
    return GetSourceLogicItem(slave, item);
}

HRESULT CModuleDiscoveryCopier::Discover(std::vector<QXIM>& records) {
    logic::CSlaveLogicItem* slave = nullptr;
    CqxComPtr<IovProjectItem> slaveItem;
    const HRESULT reached = GetSlave(slave, slaveItem);
    if (FAILED(reached)) {
        return reached;
    }
    message_ = false;
    std::int32_t failure = 0;
    DetectedModules detected;
    DetectedSlots slots;
    const logic::CMasterLogicItem* const master = slave->GetMaster();
    // The two checks that need no detection come first, and the scan period wins when both apply.
    // A period of exactly 1000000 still passes.
    if (slave->GetScanPeriod() > kScanPeriodLimit) {
        message_ = true;
        messageId_ = kScanPeriodText;
    } else if (master != nullptr && master->GetAdapterIndex() == kOfflineAdapterIndex) {
        message_ = true;
        messageId_ = kOfflineDeviceText;
    } else {
        bool fresh = true;
        failure = slave->IsFactoryFresh(fresh);
        if (failure == 0) {
            bool detect = true;
            bool fpgaMode = false;
            // For a slave that isn't factory fresh, the host option decides which warning is
            // shown. The first one can be declined, and going on also switches detection to FPGA
            // mode; the second only informs, and detection follows without that mode.
            if (!fresh && provider_->GetHostOptionFlag()) {
                bool goOn = false;
                bool forAll = false;
                const HRESULT shown = ShowHaltCustomFpgaWarning(provider_, true, &goOn, &forAll);
                if (FAILED(shown)) {
                    return shown;
                }
                // When the user declines, failure stays 0 and nothing is detected, so the listing
                // gets neither modules nor a message.
                detect = goOn;
                fpgaMode = goOn;
            } else if (!fresh) {
                const HRESULT shown = ShowPartialDiscoveryWarning(provider_);
                if (FAILED(shown)) {
                    return shown;
                }
            }
            if (detect) {
                failure = DetectModulesOfSlave(slave, fpgaMode, detected, slots);
            }
        }
        // Failures of the freshness query and of detection meet here. Two codes have texts of
        // their own; every other one is shown as a missing connection.
        if (failure != 0) {
            message_ = true;
            messageId_ = failure == kCableBroken      ? kCableBrokenText
                         : failure == kActiveModeFpga ? kActiveModeText
                                                      : kNoConnectionText;
            // Detection may have filled part of the list before it failed; clearing it keeps
            // modules from being listed beside the message.
            detected.clear();
        }
    }
    const bool chassis = slave->IsChassis();
    ConfDDManager* const manager = helper_->GetDDManager();
    // Modules and slots belong together by index, so the loop ends with the shorter list.
    for (std::size_t i = 0; i < detected.size() && i < slots.size(); ++i) {
        DiscoveredModuleEntry entry;
        const DetectedModuleRecord& found = detected[i];
        entry.record.identity = logic::ModuleIdentity{found.moduleType, found.vendorId, found.productCode,
                                                      found.revisionNumber, found.serialNumber};
        entry.record.slot = slots[i];
        // The product code is read as signed, and zero or a negative value marks an unsupported
        // module. For example 0xFFFFFFFB reads as -5 and is named "QX 0005" for vendor 0x1C47 and
        // "0005" for any other vendor.
        const auto code = static_cast<std::int32_t>(found.productCode);
        wchar_t name[32] = {};
        if (code <= 0) {
            std::swprintf(name, 32, found.vendorId == kMakerPciVendorId ? L"QX %04d" : L"%04d", -code);
            CopyText(entry.record.name, name);
            entry.status = kUnsupported;
        } else {
            logic::UniqueProfileObject profile;
            // No manager, a failed lookup and an empty profile all end the same way: the module is
            // listed under its number, such as "QX 9205" for code 9205, but can't be copied.
            if (manager == nullptr ||
                manager->FindModuleProfile(found.vendorId, found.productCode, nullptr, 0, profile.Receive()) != 0 ||
                !profile) {
                std::swprintf(name, 32, L"QX %u", found.productCode);
                CopyText(entry.record.name, name);
                entry.status = kNoProfile;
            } else {
                wchar_t buffer[512] = {};
                qx::kfe::StringBase<wchar_t> typeName;
                logic::ReadProfileText(profile, kDDPropertyTypeName, buffer, 512, typeName);
                CopyText(entry.record.name, typeName.c_str());
                // The model compares its own request layout, never the discovery record.
                logic::ModuleRequestRecord request{};
                request.productCode = found.productCode;
                request.slot = entry.record.slot;
                request.slotAgain = entry.record.slot;
                request.identity = entry.record.identity;
                qx::kfe::StringBase<wchar_t> other;
                // The model's answer is stored as the status without translation, so its values
                // have to agree with the status constants of this class.
                entry.status = static_cast<std::int32_t>(slave->MatchModuleInSlot(request, other));
                // The host's own items are consulted only when the model calls the slot free; a
                // module of the slave in that slot takes precedence.
                if (entry.status == kFree) {
                    entry.status = MatchHostModuleInSlot(*slaveItem.Get(), entry.record, other);
                }
                if (entry.status == kOtherModule || entry.status == kOtherModrixModel) {
                    CopyText(entry.record.otherName, other.c_str());
                }
            }
        }
        // The record type chosen here comes back in DescribeRecord, where it selects the set of
        // icons.
        records_.insert_or_assign(NewRecord(chassis ? kBrevModulePeekType : kModuleType), entry);
    }
    // The entry of a message has status 0, the same as kFree. Its place in messageRecords_ is what
    // lets CopyItems tell it from a module that may be copied.
    if (message_) {
        QXIM record = NewRecord(kModuleType);
        records_.insert_or_assign(record, DiscoveredModuleEntry{});
        messageRecords_.push_back(std::move(record));
    }
    // The records leave in the order of QXIMLess, not in the order of detection.
    for (const auto& entry : records_) {
        records.push_back(entry.first);
    }
    return S_OK;
}

// Looks only under the first FPGA target of the slave. The first module item there whose location
// gives the record's slot decides the answer; if the target or its module list can't be had, the
// slot counts as free.
std::int32_t CModuleDiscoveryCopier::MatchHostModuleInSlot(IovProjectItem& slaveItem,
                                                           const DiscoveredModuleRecord& record,
                                                           qx::kfe::StringBase<wchar_t>& other) const {
    CqxComPtr<IovEnumProjectItem> targets;
    if (slaveItem.EnumItemsOfType(kFpgaTargetType, targets.Receive()) != S_OK || !targets) {
        return kFree;
    }
    CqxComPtr<IovProjectItem> target;
    if (targets->Next(1, target.Receive(), nullptr) != S_OK || !target) {
        return kFree;
    }
    CqxComPtr<IovEnumProjectItem> modules;
    if (target->EnumItemsOfType(kBrevModulePeekType, modules.Receive()) != S_OK || !modules) {
        return kFree;
    }
    for (;;) {
        CqxComPtr<IovProjectItem> module;
        if (modules->Next(1, module.Receive(), nullptr) != S_OK || !module) {
            return kFree;
        }
        CqxComPtr<IovProjectPropertyBag> bag;
        qx::kfe::StringBase<char> type;
        qx::kfe::StringBase<char> location;
        if (module->GetPropertyBag(bag.Receive()) != S_OK || !bag ||
            GetPropertyString8(bag.Get(), L"brev.Type", type) != S_OK ||
            GetPropertyString8(bag.Get(), L"brev.Location", location) != S_OK) {
            // An item whose type or location can't be read is passed over, and the search goes on
            // with the next one.
            continue;
        }
        if (ParseSlotNumber(location) != record.slot) {
            continue;
        }
        const std::uint32_t model = ParseModelNumber(type);
        // The model number is handed out for a matching model too; Discover copies it only for the
        // statuses that name another module.
        other = qx::kfe::UInt32ToString(model);
        return model == record.identity.productCode ? kSameModrixModel : kOtherModrixModel;
    }
}

HRESULT CModuleDiscoveryCopier::DescribeRecord(const QXIM& record, IovHostServices& services,
                                               IpcDescriptionSink& sink) {
    // While a message stands, it is described for whatever record is asked about.
    if (message_) {
        return DescribeUnder(sink, Text(static_cast<long>(messageId_)), IconOf(services, L"Warning.png"), OwnRecord(),
                             kCopyRecordNotCopyable);
    }
    const auto found = records_.find(record);
    if (found == records_.end()) {
        const QXIM top;
        return sink.DescribeRecord(L"ECAT Provider", nullptr, &top, 0, 0);
    }
    logic::CSlaveLogicItem* slave = nullptr;
    CqxComPtr<IovProjectItem> slaveItem;
    const HRESULT reached = GetSlave(slave, slaveItem);
    if (FAILED(reached)) {
        return reached;
    }
    const DiscoveredModuleEntry& entry = found->second;
    // Builds the label from name and place, then adds the text of the status. Name "QX 9205" in
    // slot 3 gives "QX 9205 (Slot 3) " at a chassis and "QX 9205 (Address 3) " at other slaves.
    // Except for a module already in the project, the status text starts on a new line.
    qx::kfe::StringBase<wchar_t> label(entry.record.name);
    label += slave->IsChassis() ? L" (Slot " : L" (Address ";
    label.Append(qx::kfe::UInt16ToString(entry.record.slot));
    label += L") ";
    switch (entry.status) {
    case kInProject:
        label.Append(Text(kAlreadyInProjectText));
        break;
    case kSameModrixModel:
        label += L"\n";
        label.Append(Text(kUseWithScanText));
        break;
    // The other module's name stands between two string resources, so both texts have to read as
    // one sentence around it.
    case kOtherModule:
        label += L"\n";
        label.Append(Text(kAnText));
        label += entry.record.otherName;
        label.Append(Text(kReplacesText));
        break;
    case kOtherModrixModel:
        label += L"\n";
        label.Append(Text(kAnText));
        label += entry.record.otherName;
        label.Append(Text(kRemoveFirstText));
        break;
    case kNoProfile:
        label += L"\n";
        label.Append(Text(kNotRecognizedText));
        break;
    case kUnsupported:
        label += L"\n";
        label.Append(Text(kUnsupportedText));
        break;
    default:
        break;
    }
    // These two statuses must stay the same pair that CopyItems accepts, or a row could be
    // selected and then be skipped without a word.
    const bool selectable = entry.status == kFree || entry.status == kOtherModule;
    return DescribeUnder(sink, label, IconOf(services, GetIconName(record.type, entry.status)), OwnRecord(),
                         selectable ? 0 : kCopyRecordNotCopyable);
}

HRESULT STDMETHODCALLTYPE CModuleDiscoveryCopier::CopyItems(IEnumQXIM* chosen, IpcEnumConflict*, DWORD_PTR, DWORD_PTR,
                                                            DWORD_PTR) noexcept try {
    if (chosen == nullptr) {
        return E_POINTER;
    }
    for (;;) {
        QXIM record;
        const HRESULT next = NextQXIM(*chosen, record);
        if (FAILED(next)) {
            return next;
        }
        // A success code other than S_OK marks the end of the chosen records.
        if (next != S_OK) {
            break;
        }
        const auto found = records_.find(record);
        const bool message = IsMessageRecord(record);
        // Records that this listing doesn't know and message records are skipped; they don't stop
        // the copying of the others.
        if (found == records_.end() || message) {
            continue;
        }
        const DiscoveredModuleEntry& entry = found->second;
        // Rows described as not to be copied stay out of the project, whatever the host passes.
        if (entry.status != kFree && entry.status != kOtherModule) {
            continue;
        }
        logic::CSlaveLogicItem* slave = nullptr;
        CqxComPtr<IovProjectItem> slaveItem;
        HRESULT result = GetSlave(slave, slaveItem);
        if (FAILED(result)) {
            return result;
        }
        QXIM slaveRecord;
        if (FAILED(result = slaveItem->GetQXIM(&slaveRecord))) {
            return result;
        }
        if (entry.status == kOtherModule) {
            logic::CModuleLogicItem* old = nullptr;
            // CreateModule serves as the lookup here: for an occupied slot it answers
            // LogicPlaceTaken and names the occupant in old.
            if (slave->CreateModule(entry.record.identity, qx::kfe::StringBase<wchar_t>(), entry.record.slot, &old) ==
                    logic::LogicPlaceTaken &&
                old != nullptr) {
                CqxComPtr<IUnknown> oldFound;
                CqxComPtr<IovProjectItem> oldItem;
                CqxComPtr<IovProjectItem> parent;
                if (HostServicesFindItem(provider_->GetHostSite(), &old->GetHostItemId(), oldFound.Receive()) ==
                        S_OK &&
                    oldItem.QueryFrom(oldFound.Get()) == S_OK && oldItem->GetParent(parent.Receive()) == S_OK &&
                    parent) {
                    // The old module leaves by way of its project item, so that no item stays
                    // behind in the tree without its module.
                    parent->RemoveChild(oldItem.Get(), 0);
                }
                // An old module without project item leaves the model directly.
                logic::CModuleLogicItem* still = nullptr;
                // The slot is searched again instead of using old, because removing the project
                // item may already have taken that module away.
                if (slave->FindModuleBySlot(entry.record.slot, &still) && still != nullptr) {
                    RemoveOrphanLogicItem(still);
                }
            }
        }
        logic::CModuleLogicItem* module = nullptr;
        // The slot has to be free by now; if the old module is still there, this call fails and
        // its code ends the copying.
        const std::int32_t made =
            slave->CreateModule(entry.record.identity, qx::kfe::StringBase<wchar_t>(), entry.record.slot, &module);
        // Success without a module is turned into E_FAIL, so the caller never sees a success that
        // made nothing.
        if (made != 0 || module == nullptr) {
            return made != 0 ? made : E_FAIL;
        }
        // Until Keep is called, every way out, an exception included, takes the new module out of
        // the slave again.
        NewLogicItemHolder holder(module);
        CqxComPtr<IUnknown> created;
        // A chassis gets its module items from the identity code and slot; other slaves get an
        // ordinary item of kModuleType that carries the module's name.
        if (slave->IsChassis()) {
            result = CreateModuleItemForLogicItem(provider_, &slaveRecord, module->GetIdentityCode(),
                                                  module->GetSlot(), module, created.Receive());
        } else {
            QXIM moduleRecord;
            const qx::kfe::StringBase<wchar_t> name = module->GetName();
            result = AddItemForLogicItem(provider_, module, &slaveRecord, &kModuleType, name.c_str(), &moduleRecord,
                                         created.Receive());
        }
        if (FAILED(result)) {
            return result;
        }
        holder.Keep();
    }
    return S_OK;
}
// Completes the function try block. The method is noexcept, so an exception that got past this
// point would end the process.
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
