/*
 * Stores a collection's init commands as numbered properties in the host item's bag and reads them
 * back. Saving copies the commands out, then writes the count and one group of keys per position,
 * starting at 0. Loading reads the count, rebuilds the commands in the same positions and hands
 * them to the collection in one step. Both directions build their keys from the same prefixes
 * through InitCmdKey, so a field added to one side has to be added to the other.
 */
#include "provider/InitCmdPersistence.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/InitCmd.h"
#include "provider/InitCmdKeys.h"
#include "provider/PropertyHelpers.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qx::ecat::configurator::ov {
namespace {

using logic::InitCmd;

// Passed with each write so that the value is persisted with the project.
constexpr ULONG kPersist = 1;

void WriteCommand(IovProjectPropertyBag& bag, std::uint32_t position, const InitCmd& command) noexcept {
    bag.SetInt32(InitCmdKey(kInitCmdSourceStateKey, position).c_str(), static_cast<LONG>(command.SourceState),
                 kPersist);
    bag.SetInt32(InitCmdKey(kInitCmdDestinationStateKey, position).c_str(),
                 static_cast<LONG>(command.DestinationState), kPersist);
    bag.SetInt32(InitCmdKey(kInitCmdObjectIndexKey, position).c_str(), command.ObjectIndex, kPersist);
    bag.SetInt32(InitCmdKey(kInitCmdObjectSubIndexKey, position).c_str(), command.ObjectSubIndex, kPersist);
    bag.SetText(InitCmdKey(kInitCmdDataKey, position).c_str(), command.Data.c_str(), kPersist);
    bag.SetText(InitCmdKey(kInitCmdCommentKey, position).c_str(), command.Comment.c_str(), kPersist);
    bag.SetBool(InitCmdKey(kInitCmdDependOnSlotKey, position).c_str(), command.DependOnSlot ? TRUE : FALSE,
                kPersist);
}

// The integer of one field; value changes only on S_OK.
HRESULT ReadInteger(IovProjectPropertyBag& bag, const wchar_t* prefix, std::uint32_t position,
                    std::uint32_t& value) noexcept {
    LONG read = 0;
    const HRESULT result = bag.GetInt32(InitCmdKey(prefix, position).c_str(), &read);
    if (result == S_OK) {
        // The bag holds signed integers, so a value above 0x7FFFFFFF is stored as a negative
        // number; this cast restores the original bits.
        value = static_cast<std::uint32_t>(read);
    }
    return result;
}

// The fields of the command at position, in the order the keys are read; the first answer
// other than S_OK. Throws std::bad_alloc.
HRESULT ReadCommand(IovProjectPropertyBag& bag, std::uint32_t position, InitCmd& command) {
    std::uint32_t objectIndex = 0;
    std::uint32_t objectSubIndex = 0;
    HRESULT result = ReadInteger(bag, kInitCmdSourceStateKey, position, command.SourceState);
    if (result == S_OK) {
        result = ReadInteger(bag, kInitCmdDestinationStateKey, position, command.DestinationState);
    }
    if (result == S_OK) {
        result = ReadInteger(bag, kInitCmdObjectIndexKey, position, objectIndex);
    }
    if (result == S_OK) {
        result = ReadInteger(bag, kInitCmdObjectSubIndexKey, position, objectSubIndex);
    }
    if (result == S_OK) {
        result = GetPropertyString(&bag, InitCmdKey(kInitCmdDataKey, position).c_str(), command.Data);
    }
    if (result == S_OK) {
        result = GetPropertyString(&bag, InitCmdKey(kInitCmdCommentKey, position).c_str(), command.Comment);
    }
    // Each read above runs only while the previous one gave S_OK, so result holds the first other
    // answer, which may be a success code such as S_FALSE.
    if (result != S_OK) {
        return result;
    }
    // The bag's integers are wider than these fields, so only the low 16 and 8 bits are kept:
    // 0x11C32 would become 0x1C32.
    command.ObjectIndex = static_cast<std::uint16_t>(objectIndex);
    command.ObjectSubIndex = static_cast<std::uint8_t>(objectSubIndex);
    BOOL dependOnSlot = FALSE;
    // Read apart from the chain above because this key is optional: a missing or unreadable one
    // means false and does not fail the command.
    command.DependOnSlot =
        bag.GetBool(InitCmdKey(kInitCmdDependOnSlotKey, position).c_str(), &dependOnSlot) == S_OK &&
        dependOnSlot != FALSE;
    return S_OK;
}

} // namespace

void SaveInitCmds(const logic::CSDOCollectionLogicItem* collection, IUnknown* hostItem) noexcept {
    if (collection == nullptr) {
        return;
    }
    std::vector<InitCmd> commands;
    if (collection->GetInitCommands(commands) != 0) {
        return;
    }
    CqxComPtr<IovProjectItem> item;
    if (FAILED(item.QueryFrom(hostItem))) {
        return;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    if (FAILED(item->GetPropertyBag(bag.Receive())) || !bag) {
        return;
    }
    // The count is written even for an empty list: a loader that found the old count would bring
    // the deleted commands back.
    bag->SetInt32(kInitCmdCountKey, static_cast<LONG>(commands.size()), kPersist);
    std::uint32_t position = 0;
    // Positions run from 0 to count - 1. After five commands shrink to three, positions 0 to 2 are
    // rewritten and the count is 3, so the old keys at 3 and 4 are no longer reached by a load.
    for (const InitCmd& command : commands) {
        WriteCommand(*bag.Get(), position++, command);
    }
}

HRESULT LoadInitCmds(IovProjectPropertyBag* bag, logic::CSDOCollectionLogicItem* collection) noexcept try {
    if (bag == nullptr || collection == nullptr) {
        return E_POINTER;
    }
    LONG count = 0;
    // An unreadable count is taken as no saved commands, not as an error, and returns before the
    // collection is touched.
    if (bag->GetInt32(kInitCmdCountKey, &count) < 0) {
        return S_OK;
    }
    // Grown one command at a time, never reserved from the count: a count beyond the keys that
    // the bag holds ends at the first missing key, however large it is.
    std::vector<InitCmd> commands;
    for (LONG position = 0; position < count; ++position) {
        InitCmd command;
        const HRESULT result = ReadCommand(*bag, static_cast<std::uint32_t>(position), command);
        // Returning here drops the commands read so far; the collection has not been changed yet.
        if (result != S_OK) {
            return result;
        }
        commands.push_back(std::move(command));
    }
    // The only change to the collection, made after all commands were read. With a count of 0 or
    // below the loop never ran, so the empty list clears it.
    return static_cast<HRESULT>(collection->SetInitCommands(commands));
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
