#include "HostHandleTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace ovrt {

namespace {

// Blocks hold an i32 count first, and sizes are i32 on the host's side.
constexpr std::size_t kLargestBlock = std::numeric_limits<std::int32_t>::max();

// A block is never allocated smaller than its count field, so reading the count of an
// empty handle reads 0 instead of past the allocation.
std::size_t AllocationSize(std::size_t size) {
    return size < sizeof(std::int32_t) ? sizeof(std::int32_t) : size;
}

} // namespace

HostHandleTable::HandleRecord::~HandleRecord() {
    std::free(block);
}

HostHandleTable& HostHandleTable::Instance() {
    static HostHandleTable table;
    return table;
}

HostHandleTable::~HostHandleTable() {
    for (HandleRecord* record : live_) {
        delete record;
    }
}

HostHandle HostHandleTable::Create(std::size_t size) noexcept {
    if (size > kLargestBlock) {
        return nullptr;
    }
    std::unique_ptr<HandleRecord> record(new (std::nothrow) HandleRecord{nullptr, size});
    if (record == nullptr) {
        return nullptr;
    }
    record->block = static_cast<unsigned char*>(std::calloc(1, AllocationSize(size)));
    if (record->block == nullptr) {
        return nullptr;
    }
    try {
        const std::lock_guard lock(mutex_);
        live_.insert(record.get());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return reinterpret_cast<HostHandle>(record.release());
}

HostError HostHandleTable::Resize(HostHandle handle, std::size_t size) noexcept {
    auto* record = reinterpret_cast<HandleRecord*>(handle);
    const std::lock_guard lock(mutex_);
    if (!live_.contains(record)) {
        return kHostArgumentError;
    }
    if (size > kLargestBlock) {
        return kHostMemoryFull;
    }
    const std::size_t allocation = AllocationSize(size);
    auto* block = static_cast<unsigned char*>(std::realloc(record->block, allocation));
    if (block == nullptr) {
        return kHostMemoryFull;
    }
    // Everything past the old size is cleared, also bytes a shrink gave up before.
    if (allocation > record->size) {
        std::memset(block + record->size, 0, allocation - record->size);
    }
    record->block = block;
    record->size = size;
    return kHostNoError;
}

HostError HostHandleTable::Dispose(HostHandle handle) noexcept {
    auto* record = reinterpret_cast<HandleRecord*>(handle);
    {
        const std::lock_guard lock(mutex_);
        if (live_.erase(record) == 0) {
            return kHostArgumentError;
        }
    }
    delete record;
    return kHostNoError;
}

} // namespace ovrt
