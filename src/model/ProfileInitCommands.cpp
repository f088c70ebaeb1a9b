/*
 * Converts the init-command records of a profile section into the model's own commands. It asks
 * for the count, fetches the records, translates them one by one into a local list and swaps that
 * list in at the end, so an early return or an exception leaves the caller's list as it was.
 */
#include "model/ProfileInitCommands.h"

#include "model/LogicResult.h"
#include "model/RecordBuffer.h"

#include <algorithm>
#include <cstddef>

namespace qx::ecat::configurator::logic {
namespace {

// The units of a text field up to its NUL; the whole field when the NUL is missing.
template <std::size_t Units>
std::uint32_t TextLength(const wchar_t (&field)[Units]) noexcept {
    // Bounds the later copy to the field, as a text that fills it has no NUL to stop at.
    return static_cast<std::uint32_t>(std::find(field, field + Units, L'\0') - field);
}

} // namespace

std::int32_t ReadProfileInitCommands(ProfileSection& section, std::vector<InitCmd>& commands) {
    std::uint32_t count = 0;
    std::int32_t result = section.GetInitCommands(0, nullptr, &count);
    if (result != LogicOk) {
        return result;
    }
    std::vector<InitCmd> read;
    // With no records the swap below still runs and empties the caller's list.
    if (count != 0) {
        std::vector<ProfileInitCommandRecord> records = MakeRecordBuffer<ProfileInitCommandRecord>(count);
        const std::uint32_t capacity = count;
        result = section.GetInitCommands(capacity, records.data(), &count);
        if (result != LogicOk) {
            return result;
        }
        // If the first call reports 3 and the second 5, 3 records are read; if the second reports
        // 2, only 2.
        count = std::min(count, capacity);
        read.resize(count);
        for (std::uint32_t index = 0; index < count; ++index) {
            const ProfileInitCommandRecord& record = records[index];
            InitCmd& command = read[index];
            // A transition the model does not know leaves an empty command in its place.
            if (!StatesOfTransition(record.transition, command.SourceState, command.DestinationState)) {
                continue;
            }
            command.ObjectIndex = record.objectIndex;
            command.ObjectSubIndex = record.objectSubIndex;
            command.DependOnSlot = record.dependsOnSlot != 0;
            command.Data.Assign(record.data, TextLength(record.data));
            command.Comment.Assign(record.comment, TextLength(record.comment));
        }
    }
    commands.swap(read);
    return LogicOk;
}

} // namespace qx::ecat::configurator::logic
