/*
 * Holds the session to a target's EtherCAT server and answers questions about the adapters there.
 * The adapter queries start with Connect, which keeps a session that passes the probe in
 * IsConnected and otherwise opens a new one. Address and session belong together: replacing the
 * address drops the session, and the next query opens one for the new address. GetSession hands
 * out the handle without a probe, so callers that need a live one have to run Connect first.
 * IsAdapterIndexFree looks at the model's children alone and doesn't contact the server.
 */
#include "model/CTargetLogicItem.h"

#include "model/CMasterLogicItem.h"
#include "model/LogicResult.h"
#include "model/RecordBuffer.h"

#include <algorithm>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

// Room for the adapter ids of a usual target; more only when the server reports more.
constexpr std::uint32_t kUsualAdapterCount = 16;
constexpr std::uint32_t kHighestAdapterIndex = 255;

} // namespace

CTargetLogicItem::CTargetLogicItem(const StringBase<char>& address) {
    // No session exists yet, so SetAddress can't take its early return and the text is stored.
    SetAddress(address);
    if (GetStatus() == LogicOk) {
        RegisterPropertyKeys();
    }
}

CTargetLogicItem::~CTargetLogicItem() = default;

StringBase<wchar_t> CTargetLogicItem::GetPath() const {
    return StringBase<wchar_t>(L"QX-ECAT");
}

std::uint32_t CTargetLogicItem::GetSession() const {
    return server_.Get();
}

bool CTargetLogicItem::IsConnected() {
    if (!server_) {
        return false;
    }
    std::uint32_t count = 0;
    // Room for 0 ids and no buffer make this a pure count query, used here as a sign of life; the
    // count itself is dropped. Resetting the handle on failure is what lets Connect open a new
    // session afterwards.
    if (remote_qeAdapter_EnumAdapterMasterIDs(server_.Get(), 0, nullptr, &count) < 0) {
        server_.Reset();
    }
    return static_cast<bool>(server_);
}

std::uint32_t CTargetLogicItem::GetScanPeriod() const {
    return scanPeriod_;
}

void CTargetLogicItem::SetAddress(const StringBase<char>& address) {
    // The shortcut needs an open session. Without one the text is stored even when it compares
    // equal, so a change of letter case alone is taken over then.
    if (server_ && address == address_) {
        return;
    }
    // The text first: when it cannot be copied the target keeps its address and connection.
    address_ = address;
    server_.Reset();
}

StringBase<char> CTargetLogicItem::GetAddress() const {
    return address_;
}

std::int32_t CTargetLogicItem::Connect() {
    if (IsConnected()) {
        return LogicOk;
    }
    if (address_.IsEmpty() || address_ == "localhost") {
        server_.Reset();
        return LogicNotAvailable;
    }
    ECATServerHandle opened = 0;
    const std::int32_t result = qeRPC_OpenECATServer(address_.Length(), address_.c_str(), &opened);
    // A failed open holds no session, whatever it left in the handle.
    server_.Reset(result < 0 ? 0 : opened);
    return result;
}

// A result of 0 doesn't tell a failed connection or query from a target without masters.
std::uint32_t CTargetLogicItem::GetAdapterMasterCount() {
    if (Connect() < 0) {
        return 0;
    }
    std::uint32_t count = 0;
    if (remote_qeAdapter_EnumAdapterMasterIDs(server_.Get(), 0, nullptr, &count) < 0) {
        return 0;
    }
    return count;
}

std::int32_t CTargetLogicItem::IsAdapterPresent(std::uint32_t adapterIndex, bool& present) {
    present = false;
    if (adapterIndex > kHighestAdapterIndex) {
        return LogicInvalidArgument;
    }
    const std::int32_t connected = Connect();
    if (connected < 0) {
        return connected;
    }
    std::uint32_t count = 0;
    remote_qeAdapter_EnumAdapterMasterIDs(server_.Get(), 0, nullptr, &count);
    // The buffer has at least 16 entries, so there is storage even for a count of 0, while the
    // server is told only the count it reported. If it first reports 3 and then 5, the loop below
    // looks at 3 ids.
    std::vector<std::uint32_t> ids = MakeRecordBuffer<std::uint32_t>(std::max(count, kUsualAdapterCount));
    const std::uint32_t capacity = count;
    const std::int32_t listed = remote_qeAdapter_EnumAdapterMasterIDs(server_.Get(), capacity, ids.data(), &count);
    // Stops on any answer other than LogicOk, positive ones included, whereas Connect's answer
    // above stops the method only when negative.
    if (listed != LogicOk) {
        return listed;
    }
    // The server's count is only believed as far as the room it was given.
    const std::uint32_t listedCount = std::min(count, capacity);
    std::int32_t result = LogicOk;
    for (std::uint32_t index = 0; index < listedCount; ++index) {
        // A fresh record for each id keeps the values of the previous adapter out of the
        // comparison. A failed query doesn't end the loop; the next answer replaces it in result.
        AdapterInfoRecord record{};
        result = remote_qeAdapter_GetAdapterInfo(server_.Get(), ids[index], &record);
        if (result == LogicOk && record.adapterIndex == adapterIndex) {
            present = true;
            break;
        }
    }
    return result;
}

bool CTargetLogicItem::IsAdapterIndexFree(std::uint32_t adapterIndex) const {
    for (const auto& child : GetChildren()) {
        // Children that aren't masters give a null pointer here and don't count as users of an
        // index.
        const auto* const master = dynamic_cast<const CMasterLogicItem*>(child.get());
        if (master != nullptr && master->GetAdapterIndex() == adapterIndex) {
            return false;
        }
    }
    return true;
}

} // namespace qx::ecat::configurator::logic
