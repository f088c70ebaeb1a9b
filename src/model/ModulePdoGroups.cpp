/*
 * Reads a list of unknown length in two calls: the first asks for the count alone, the second
 * fills a buffer of that size.
 */
#include "model/ModulePdoGroups.h"

#include "model/LogicResult.h"
#include "model/RecordBuffer.h"

#include <algorithm>

namespace qx::ecat::configurator::logic {

std::int32_t ReadModulePdoGroups(ProfileSection& section, std::vector<ModulePdoGroupRecord>& groups) {
    groups.clear();
    std::uint32_t count = 0;
    std::int32_t result = section.GetModulePdoGroups(0, nullptr, &count);
    // With a count of 0, result is LogicOk here, so an empty list is a success.
    if (result != LogicOk || count == 0) {
        return result;
    }
    std::vector<ModulePdoGroupRecord> read = MakeRecordBuffer<ModulePdoGroupRecord>(count);
    // Kept apart because the second call overwrites count.
    const std::uint32_t capacity = count;
    result = section.GetModulePdoGroups(capacity, read.data(), &count);
    if (result != LogicOk) {
        return result;
    }
    // Never more records than the room the list was given.
    read.resize(std::min(count, capacity));
    groups.swap(read);
    return LogicOk;
}

} // namespace qx::ecat::configurator::logic
