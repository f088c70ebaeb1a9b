#include "model/CSDOCollectionLogicItem.h"

#include "model/LogicResult.h"
#include "model/PropertyText.h"

#include <new>

namespace qx::ecat::configurator::logic {

CSDOCollectionLogicItem::CSDOCollectionLogicItem(CCommonLogicItem* owner) {
    SetParent(owner);
    SetStatus(BuildFromProfile());
}

CSDOCollectionLogicItem::~CSDOCollectionLogicItem() = default;

std::int32_t CSDOCollectionLogicItem::BuildFromProfile() {
    // Only slaves and modules have device profiles, and only they create collections; the
    // classes of both are not part of the model yet, so no owner has a profile.
    return LogicNotAvailable;
}

std::int32_t CSDOCollectionLogicItem::AddToChecksum(ChecksumState& state) {
    for (const InitCmd& command : commands_) {
        qx::kfe::StringBase<wchar_t> text = UInt32PropertyText(command.SourceState);
        text.Append(UInt32PropertyText(command.DestinationState));
        text.Append(UInt32PropertyText(command.ObjectIndex));
        text.Append(UInt32PropertyText(command.ObjectSubIndex));
        text.Append(command.Data);
        text.Append(command.Comment);
        text.Append(BooleanPropertyText(command.DependOnSlot));
        const std::int32_t result = AddTextToChecksum(text, state);
        if (result != LogicOk) {
            return result;
        }
    }
    return LogicOk;
}

std::int32_t CSDOCollectionLogicItem::GetInitCommands(std::vector<InitCmd>& commands) const {
    try {
        std::vector<InitCmd> copy(commands_);
        commands.swap(copy);
    } catch (const std::bad_alloc&) {
        return LogicOutOfMemory;
    }
    return LogicOk;
}

std::int32_t CSDOCollectionLogicItem::SetInitCommands(const std::vector<InitCmd>& commands) {
    try {
        std::vector<InitCmd> copy(commands);
        commands_.swap(copy);
    } catch (const std::bad_alloc&) {
        return LogicOutOfMemory;
    }
    return LogicOk;
}

} // namespace qx::ecat::configurator::logic
