#pragma once

#include <cstdint>
#include <new>
#include <vector>

namespace qx::ecat::configurator::ov {

// One list of the device-description manager by its count-then-fill protocol: the call with
// capacity 0 and no buffer gives the count, then a buffer of that many records is filled. The
// manager's answers are not examined: a count of 0 is an empty list, and no count is trusted
// past the room reserved for it. Memory running out ends the list where it is (empty).
// fetch is called as fetch(capacity, buffer, &count).
template <class Record, class Fetch>
std::vector<Record> FetchCatalogList(Fetch fetch) noexcept {
    std::vector<Record> records;
    std::uint32_t count = 0;
    fetch(0u, static_cast<Record*>(nullptr), &count);
    if (count == 0) {
        return records;
    }
    try {
        records.resize(count);
    } catch (const std::bad_alloc&) {
        return {};
    }
    std::uint32_t written = 0;
    fetch(count, records.data(), &written);
    records.resize(written < count ? written : count);
    return records;
}

} // namespace qx::ecat::configurator::ov
