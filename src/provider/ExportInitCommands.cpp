// The init-command page's two functions: the slave's or module's init commands change in the
// model at once; the project item's keys follow when its properties dialog is confirmed.

#include "model/CDeviceLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/ExportGuard.h"
#include "provider/ExportHostHandles.h"
#include "provider/ExportedFunctions.h"

#include <cstring>
#include <vector>

namespace logic = qx::ecat::configurator::logic;
using namespace qx::ecat::configurator::ov;

namespace {

constexpr std::int32_t kBadItem = static_cast<std::int32_t>(0x80054402);
constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x80054401);

// Null stands both for a value that names no live device item and for a device without an
// init-command collection, so the two exports below answer 0x80054402 in either case.
logic::CSDOCollectionLogicItem* InitCommandsOf(std::int32_t item) noexcept {
    const auto* device = logic::ResolveLogicItem<logic::CDeviceLogicItem>(item);
    return device != nullptr ? device->GetSDOCollection() : nullptr;
}

// The packed clusters start right after the i32 count, 20 bytes apiece, so index 2 lies at 4 + 2 *
// 20 = 44. Nothing is checked here: the caller must have a block and an index within its count. Go
// through memcpy at this address, since packed entries need not be aligned.
InitCmdCluster* ClusterAt(HostHandle commands, std::size_t index) noexcept {
    return reinterpret_cast<InitCmdCluster*>(HostBlock(commands) + sizeof(std::int32_t) + index * sizeof(InitCmdCluster));
}

// A new string handle holding the text in the ANSI code page; null when it cannot be had.
UniqueHostHandle NewHostString(const qx::kfe::StringBase<wchar_t>& text) {
    const qx::kfe::StringBase<char> bytes(text);
    // No byte is set aside for a NUL, because the count alone ends the text: "ab" takes 4 + 2 = 6
    // bytes with a count of 2. An empty text still gets a handle, with count 0.
    UniqueHostHandle handle(DSNewHClr(sizeof(std::int32_t) + bytes.Length()));
    if (handle) {
        SetHostCount(handle.Get(), static_cast<std::int32_t>(bytes.Length()));
        std::memcpy(HostBlock(handle.Get()) + sizeof(std::int32_t), bytes.c_str(), bytes.Length());
    }
    return handle;
}

} // namespace

extern "C" std::int32_t QX_EXPORT_CALL SetInitCmd(std::int32_t item, HostHandle* commands) noexcept try {
    if (commands == nullptr || HostBlock(*commands) == nullptr) {
        return E_POINTER;
    }
    logic::CSDOCollectionLogicItem* const collection = InitCommandsOf(item);
    if (collection == nullptr) {
        return kBadItem;
    }
    // A negative count is taken as zero, so the model is then given an empty list instead of the
    // call failing.
    const std::int32_t count = HostCount(*commands);
    std::vector<logic::InitCmd> list(static_cast<std::size_t>(count > 0 ? count : 0));
    // The whole list is built before the model is touched; if memory runs out on a later command,
    // the exception leaves the existing init commands as they were.
    for (std::size_t i = 0; i < list.size(); ++i) {
        InitCmdCluster cluster;
        std::memcpy(&cluster, ClusterAt(*commands, i), sizeof cluster);
        logic::InitCmd& command = list[i];
        command.ObjectIndex = cluster.objectIndex;
        command.ObjectSubIndex = cluster.objectSubIndex;
        command.DependOnSlot = cluster.dependOnSlot != 0;
        command.SourceState = cluster.sourceState;
        command.DestinationState = cluster.destinationState;
        // The page's text handles are only read here and stay the page's. A null handle gives an
        // empty text, and a comment of 600 bytes is cut to its first 511.
        command.Comment = HostStringText(cluster.comment, kInitCmdCommentBytes);
        command.Data = HostStringText(cluster.data, kInitCmdDataBytes);
    }
    return collection->SetInitCommands(list);
} QX_EXPORT_CATCH_RETURN(kOutOfMemory)

extern "C" std::int32_t QX_EXPORT_CALL GetInitCmd(std::int32_t item, HostHandle* commands) noexcept try {
    const logic::CSDOCollectionLogicItem* const collection = InitCommandsOf(item);
    if (collection == nullptr) {
        return kBadItem;
    }
    // The item is resolved first, so a bad item together with a null place answers 0x80054402;
    // SetInitCmd tests its array first and answers E_POINTER.
    if (commands == nullptr) {
        return E_POINTER;
    }
    std::vector<logic::InitCmd> list;
    const std::int32_t copied = collection->GetInitCommands(list);
    if (copied != 0) {
        return copied;
    }
    // Every text handle and the array are had before the page's array changes, so that a
    // failure hands the page nothing new and leaks nothing.
    std::vector<UniqueHostHandle> texts;
    texts.reserve(2 * list.size());
    for (const logic::InitCmd& command : list) {
        texts.push_back(NewHostString(command.Comment));
        texts.push_back(NewHostString(command.Data));
        // Both handles are in the vector before the test, so returning here disposes of them along
        // with those of the earlier commands.
        if (!texts[texts.size() - 2] || !texts.back()) {
            return E_OUTOFMEMORY;
        }
    }
    HostHandleOutput array;
    // Three commands need 4 + 3 * 20 = 64 bytes; an empty list still needs the 4 bytes of its
    // count, and the page gets an array with count 0.
    const HRESULT sized = array.Prepare(commands, sizeof(std::int32_t) + list.size() * sizeof(InitCmdCluster));
    if (FAILED(sized)) {
        return sized;
    }
    SetHostCount(array.Get(), static_cast<std::int32_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const logic::InitCmd& command = list[i];
        InitCmdCluster cluster;
        // Command i owns texts 2i (comment) and 2i + 1 (data), the order in which they were
        // pushed. Detach ends the vector's ownership, so no step that can fail may be put between
        // here and Commit, or the detached handles would have no owner.
        cluster.comment = texts[2 * i].Detach();
        cluster.data = texts[2 * i + 1].Detach();
        cluster.sourceState = command.SourceState;
        cluster.destinationState = command.DestinationState;
        cluster.objectIndex = command.ObjectIndex;
        cluster.objectSubIndex = command.ObjectSubIndex;
        cluster.dependOnSlot = command.DependOnSlot ? 1 : 0;
        std::memcpy(ClusterAt(array.Get(), i), &cluster, sizeof cluster);
    }
    array.Commit();
    return 0;
} QX_EXPORT_CATCH_RETURN(kOutOfMemory)
