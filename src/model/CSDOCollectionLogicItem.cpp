#include "model/CSDOCollectionLogicItem.h"

#include "model/LogicResult.h"
#include "model/OwnerProfile.h"
#include "model/ProfileInitCommands.h"
#include "model/PropertyText.h"

#include <new>

namespace qx::ecat::configurator::logic {

CSDOCollectionLogicItem::CSDOCollectionLogicItem(CCommonLogicItem* owner) {
    SetParent(owner);
    SetStatus(BuildFromProfile());
}

CSDOCollectionLogicItem::~CSDOCollectionLogicItem() = default;

std::int32_t CSDOCollectionLogicItem::GetProfileInitCmdSection(UniqueProfileSection& section) const {
    section.Reset();
    UniqueProfileObject profile;
    const std::int32_t result = FindOwnerProfile(GetParent(), profile);
    if (result != LogicOk) {
        return result;
    }
    return GetProfileSection(profile, kDDSectionInitCommands, section);
}

std::int32_t CSDOCollectionLogicItem::BuildFromProfile() {
    UniqueProfileSection section;
    const std::int32_t result = GetProfileInitCmdSection(section);
    if (result != LogicOk) {
        return result;
    }
    return ReadProfileInitCommands(*section.Get(), commands_);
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
