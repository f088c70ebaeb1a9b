#pragma once

#include "model/CCommonLogicItem.h"
#include "model/InitCmd.h"
#include "model/ProfileObjects.h"

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::logic {

// The init commands of a slave or module. It sits in its owner's collections, never among the
// children, has no children of its own and no type name: its commands appear in the XML form
// only as the owner's extra items (SaveInitCommands).
class CSDOCollectionLogicItem : public CCommonLogicItem {
public:
    // Placed under owner (a slave or module) without entering its children; the status is the
    // answer of BuildFromProfile. The owner appends the collection to its collections, or deletes
    // it when the status is negative.
    explicit CSDOCollectionLogicItem(CCommonLogicItem* owner);
    ~CSDOCollectionLogicItem() override;

    // One text per command, in order: source and destination state, object index and sub-index in
    // decimal, then data, comment and "True" or "False", without separators. The first failing
    // fold's code.
    std::int32_t AddToChecksum(ChecksumState& state) override;

    const std::vector<InitCmd>& InitCommands() const noexcept { return commands_; }
    // A copy of the list: 0, or 0x80054401 when memory runs out (commands then as they were).
    std::int32_t GetInitCommands(std::vector<InitCmd>& commands) const;
    // Replaces the whole list by a copy of commands: 0, or 0x80054401 when memory runs out (the
    // list then unchanged).
    std::int32_t SetInitCommands(const std::vector<InitCmd>& commands);

    // Replaces the list by the init commands of the owner's device profile
    // (ReadProfileInitCommands): 0, or the failure of finding the profile, its init-command
    // section or the section's records (the list is then as it was). Throws std::bad_alloc.
    std::int32_t BuildFromProfile();
    // The init-command section of the owner's device profile: 0, or the failure of finding the
    // profile or the section.
    std::int32_t GetProfileInitCmdSection(UniqueProfileSection& section) const;

private:
    std::vector<InitCmd> commands_;
};

} // namespace qx::ecat::configurator::logic
