/*
 * Finds the EtherCAT adapters of a real-time target and brings the chosen ones into the project as
 * masters, together with their slaves. Init resolves the target's logic item, Discover asks the
 * controller for its adapters and stores each under a new record in records_, and DescribeRecord
 * and CopyItems look the records up there. A target that cannot be scanned yields one message
 * record instead. MessageFor decides for both display and copying whether something stands in the
 * way, so a record shown with a message is not copied either.
 */
#include "discovery/CMasterDiscoveryCopier.h"

#include "discovery/DiscoveredSlaves.h"
#include "discovery/DiscoveryProgramFiles.h"
#include "discovery/ProjectItemsForLogicItems.h"
#include "framework/BoundaryGuard.h"
#include "framework/NextQXIM.h"
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "qx/kfe/NumberConversion.h"

#include <algorithm>
#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

// The limit itself is still allowed: 1000000 passes and 1000001 counts as too high.
constexpr std::uint32_t kScanPeriodLimit = 1000000;
// The id array's room before the controller's count is known.
constexpr std::uint32_t kAdapterIdRoom = 16;
// The one target type that takes a single master.
constexpr GUID kSingleMasterTargetType = {0x52045053, 0xEDC8, 0x4725, {0x8C, 0xA1, 0x5D, 0x50, 0x66, 0xC3, 0x17, 0x48}};

// These are string-table ids. MessageFor uses 0 for "no message", so none of the ids it returns
// may be 0.
constexpr ULONG kScanPeriodText = 104;
constexpr ULONG kUnconfiguredAddressText = 118;
constexpr ULONG kNoAdapterText = 124;
constexpr ULONG kOneMasterOnlyText = 125;
constexpr ULONG kAlreadyInProjectText = 126;

} // namespace

HRESULT CMasterDiscoveryCopier::Init(COVProvider* provider, IUnknown* source) noexcept try {
    HRESULT result = CDiscoveryCopier::Init(provider, source);
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> item;
    CqxComPtr<IovProjectPropertyBag> bag;
    result = GetSourceItemAndBag(item, bag);
    if (FAILED(result)) {
        return result;
    }
    QXIM identity;
    result = item->GetQXIM(&identity);
    if (FAILED(result)) {
        return result;
    }
    // Init also succeeds for an item that is no target, or whose link names no live target;
    // Discover then answers E_FAIL when target_ is null.
    if (helper_->IsTargetType(identity.type)) {
        LONG linked = 0;
        result = bag->GetInt32(kLogicItemPtrKey, &linked);
        if (FAILED(result)) {
            return result;
        }
        target_ = logic::ResolveLogicItem<logic::CTargetLogicItem>(linked);
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT CMasterDiscoveryCopier::Discover(std::vector<QXIM>& records) {
    if (target_ == nullptr) {
        return E_FAIL;
    }
    // Both findings are kept in members because MessageFor reads them later, when the records are
    // described and copied.
    scanPeriodTooHigh_ = target_->GetScanPeriod() > kScanPeriodLimit;
    adaptersPresent_ = target_->GetAdapterMasterCount() != 0;
    // Results are gathered locally first, so a controller error halfway through leaves records_
    // without a partial scan.
    std::vector<std::pair<QXIM, AdapterInfoRecord>> found;
    // In these three cases the controller is not contacted. The message record goes into records_
    // with an empty adapter so that it is listed like a found one, and into messageRecords_ so
    // that CopyItems can skip it.
    if (target_->GetAddress().Compare("0.0.0.0") == 0 || scanPeriodTooHigh_ || !adaptersPresent_) {
        QXIM message = NewRecord(kMasterType);
        messageRecords_.push_back(message);
        found.emplace_back(std::move(message), AdapterInfoRecord{});
    } else {
        // A failed connection answers S_FALSE, for which EnumItems lists nothing, not even the
        // folder.
        if (target_->Connect() != 0) {
            return S_FALSE;
        }
        const ECATServerHandle session = target_->GetSession();
        std::uint32_t count = 0;
        // The first call offers no room and only asks for the count; the second one fetches the
        // ids.
        std::int32_t answer = remote_qeAdapter_EnumAdapterMasterIDs(session, 0, nullptr, &count);
        if (answer != 0) {
            return answer;
        }
        // The room is never below 16: a count of 3 still gives 16 places, a count of 20 gives 20.
        // This leaves some space if more adapters appear between the two calls.
        std::vector<std::uint32_t> ids(std::max(count, kAdapterIdRoom));
        count = 0;
        answer = remote_qeAdapter_EnumAdapterMasterIDs(session, static_cast<std::uint32_t>(ids.size()), ids.data(),
                                                       &count);
        if (answer != 0) {
            return answer;
        }
        // The controller's count is never trusted past the room it was given.
        ids.resize(std::min<std::size_t>(count, ids.size()));
        for (const std::uint32_t id : ids) {
            AdapterInfoRecord adapter{};
            answer = remote_qeAdapter_GetAdapterInfo(session, id, &adapter);
            // One adapter that cannot be read ends the whole listing with its error.
            if (answer != 0) {
                return answer;
            }
            found.emplace_back(NewRecord(kMasterType), adapter);
        }
    }
    for (auto& [record, adapter] : found) {
        records_.insert_or_assign(record, adapter);
    }
    for (const auto& entry : records_) {
        records.push_back(entry.first);
    }
    return S_OK;
}

ULONG CMasterDiscoveryCopier::MessageFor(IovProjectItem& target, const QXIM& targetRecord) const {
    if (target_ != nullptr && target_->GetAddress().Compare("0.0.0.0") == 0) {
        return kUnconfiguredAddressText;
    }
    if (scanPeriodTooHigh_) {
        return kScanPeriodText;
    }
    if (!adaptersPresent_) {
        return kNoAdapterText;
    }
    // This obstacle is not known to Discover, so the adapters are listed normally and each is then
    // described with text 125. It needs both a master already in the project and the single-master
    // target type.
    CqxComPtr<IovEnumProjectItem> masters;
    if (target.EnumItemsOfType(kMasterType, masters.Receive()) == S_OK &&
        ::IsEqualGUID(targetRecord.type, kSingleMasterTargetType)) {
        return kOneMasterOnlyText;
    }
    return 0;
}

HRESULT CMasterDiscoveryCopier::DescribeRecord(const QXIM& record, IovHostServices& services,
                                               IpcDescriptionSink& sink) {
    CqxComPtr<IovProjectItem> target;
    QXIM targetRecord;
    if (const HRESULT result = GetSourceItemAndRecord(target, targetRecord); FAILED(result)) {
        return result;
    }
    // A message replaces the adapter's own label and marks the record as not copyable.
    if (const ULONG message = MessageFor(*target.Get(), targetRecord)) {
        return DescribeUnder(sink, Text(message), IconOf(services, L"Warning.png"), OwnRecord(), kCopyRecordNotCopyable);
    }
    const auto found = records_.find(record);
    if (found == records_.end()) {
        const QXIM top;
        return sink.DescribeRecord(L"ECAT Provider", nullptr, &top, 0, 0);
    }
    const AdapterInfoRecord& adapter = found->second;
    // An adapter with index 3 reads as its name followed by " (ID:3)". If that index is already
    // taken, the text for 126 is added and the record cannot be copied.
    qx::kfe::StringBase<wchar_t> label(adapter.name);
    label += L" (ID:";
    label.Append(qx::kfe::UInt32ToString(adapter.adapterIndex));
    label += L")";
    ULONG flags = 0;
    if (target_ != nullptr && !target_->IsAdapterIndexFree(adapter.adapterIndex)) {
        label.Append(Text(kAlreadyInProjectText));
        flags = kCopyRecordNotCopyable;
    }
    return DescribeUnder(sink, label, IconOf(services, GetIconName()), OwnRecord(), flags);
}

HRESULT STDMETHODCALLTYPE CMasterDiscoveryCopier::CopyItems(IEnumQXIM* chosen, IpcEnumConflict*, DWORD_PTR, DWORD_PTR,
                                                            DWORD_PTR) noexcept try {
    if (chosen == nullptr) {
        return E_POINTER;
    }
    // An adapter whose master or bus came in only in part does not stop the copy of the others;
    // its failure is answered at the end.
    HRESULT firstFailure = S_OK;
    for (;;) {
        QXIM record;
        // S_OK brings a record and any other success code ends the loop. A failure of the
        // enumerator is returned at once, ahead of a remembered copy failure.
        const HRESULT next = NextQXIM(*chosen, record);
        if (FAILED(next)) {
            return next;
        }
        if (next != S_OK) {
            break;
        }
        const auto found = records_.find(record);
        // The folder record is not in records_ and falls out at the first test; message records
        // are in it and need the second.
        if (found == records_.end() || IsMessageRecord(record)) {
            continue;
        }
        CqxComPtr<IovProjectItem> targetItem;
        QXIM targetRecord;
        HRESULT result = GetSourceItemAndRecord(targetItem, targetRecord);
        if (FAILED(result)) {
            return result;
        }
        // Checked anew for each record because an earlier copy changes the answer: with two
        // adapters chosen on a single-master target, the second is skipped once the first has
        // become a master.
        if (!Copyable(found->second, *targetItem.Get(), targetRecord)) {
            continue;
        }
        result = CopyAdapter(found->second, targetRecord);
        // A master that could not be built ends the copy at once, while other failures let the
        // remaining adapters go on.
        if (result == logic::LogicCreationFailed) {
            return result;
        }
        if (FAILED(result) && SUCCEEDED(firstFailure)) {
            firstFailure = result;
        }
    }
    return firstFailure;
}
QX_CATCH_RETURN()

bool CMasterDiscoveryCopier::Copyable(const AdapterInfoRecord& adapter, IovProjectItem& target,
                                      const QXIM& targetRecord) const {
    return MessageFor(target, targetRecord) == 0 && target_ != nullptr &&
           target_->IsAdapterIndexFree(adapter.adapterIndex);
}

HRESULT CMasterDiscoveryCopier::CopyAdapter(const AdapterInfoRecord& adapter, const QXIM& targetRecord) {
    CqxComPtr<IovProgramFile> progress;
    // Without the progress program nothing is created, and the adapter does not count as a
    // failure.
    if (OpenComponentProgram(provider_, L"OpenDiscoveryProgress.gd", progress) != S_OK) {
        return S_OK;
    }
    progress->Run();
    progress->Close();
    if (target_ == nullptr) {
        return E_FAIL;
    }
    auto made = std::make_unique<logic::CMasterLogicItem>(adapter.adapterIndex, target_,
                                                          qx::kfe::StringBase<wchar_t>());
    logic::CMasterLogicItem* const master = made.get();
    // It stands among the target's children already: it leaves through the model, not by delete.
    NewLogicItemHolder holder(made.release());
    // A negative status means the master was not built properly; on this return the holder takes
    // it out of the target again.
    if (master->GetStatus() < 0) {
        return logic::LogicCreationFailed;
    }
    const qx::kfe::StringBase<wchar_t> name = master->GetName();
    QXIM masterRecord;
    CqxComPtr<IUnknown> created;
    HRESULT copied = AddItemForLogicItem(provider_, master, &targetRecord, &kMasterType, name.c_str(), &masterRecord,
                                         created.Receive());
    if (SUCCEEDED(copied)) {
        // The master is kept as soon as its project item exists. If the slave discovery then
        // fails, the master stays in the project and only the failure is passed on. If
        // AddItemForLogicItem failed, it has removed the project item and the holder removes the
        // logic item.
        holder.Keep();
        copied = DiscoverSlavesOfNewMaster(provider_, master);
    }
    RunComponentProgram(provider_, L"CloseDiscoveryProgress.gd");
    // Success codes other than S_OK are flattened to S_OK, while failures go back unchanged to
    // CopyItems.
    return FAILED(copied) ? copied : S_OK;
}

} // namespace qx::ecat::configurator::ov
