/*
 * Holds a device's init commands as one list that is filled from the owner's profile at
 * construction, folded into the checksum, and handed in and out by copy. The profile path runs
 * from the parent to its device profile, then to the init-command section, whose records fill the
 * list.
 */
#include "model/CSDOCollectionLogicItem.h"

#include "model/LogicResult.h"
#include "model/OwnerProfile.h"
#include "model/ProfileInitCommands.h"
#include "model/PropertyText.h"

#include <new>

namespace qx::ecat::configurator::logic {

namespace {

// target is replaced only once the whole copy exists.
std::int32_t CopyCommands(const std::vector<InitCmd>& source, std::vector<InitCmd>& target) {
    try {
        std::vector<InitCmd> copy(source);
        // The swap cannot fail, so the allocation above is the only step that can, and it touches
        // only the local copy.
        target.swap(copy);
    } catch (const std::bad_alloc&) {
        return LogicOutOfMemory;
    }
    return LogicOk;
}

} // namespace

CSDOCollectionLogicItem::CSDOCollectionLogicItem(CCommonLogicItem* owner) {
    // The parent must be set first: BuildFromProfile finds the profile through GetParent().
    SetParent(owner);
    SetStatus(BuildFromProfile());
}

CSDOCollectionLogicItem::~CSDOCollectionLogicItem() = default;

std::int32_t CSDOCollectionLogicItem::GetProfileInitCmdSection(UniqueProfileSection& section) const {
    // Released before the look-up, so a caller's earlier section does not survive a failure to
    // find the profile.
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
        // States 1 and 2, index 4096, sub-index 0, data "01", no comment and no slot dependency
        // give "124096001False". Changing the order or the form of a field changes the checksum.
        // An empty list folds nothing and succeeds.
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
    return CopyCommands(commands_, commands);
}

std::int32_t CSDOCollectionLogicItem::SetInitCommands(const std::vector<InitCmd>& commands) {
    return CopyCommands(commands, commands_);
}

} // namespace qx::ecat::configurator::logic
