#pragma once

#include <cstdint>
#include <new>
#include <vector>

namespace qx::ecat::configurator::logic {

// A zero-filled buffer of count records for a list that the EtherCAT server reports. A count
// beyond what the address space can hold is out of memory like any other refused block, so
// that an inflated count from the server is never a different kind of failure.
template <typename Record>
std::vector<Record> MakeRecordBuffer(std::uint32_t count) {
    std::vector<Record> records;
    if (count > records.max_size()) {
        throw std::bad_alloc();
    }
    records.resize(count);
    return records;
}

} // namespace qx::ecat::configurator::logic
