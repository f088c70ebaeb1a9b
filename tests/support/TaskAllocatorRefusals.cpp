#include "support/TaskAllocatorRefusals.h"

namespace qx::test {

void TaskAllocatorRefusals::Begin(std::uint32_t first) noexcept {
    spy_.Refuse(first, which_ == Refuse::TheFirstOnly ? 1 : MallocSpy::kEvery);
}

std::uint32_t TaskAllocatorRefusals::End() noexcept {
    const std::uint32_t requests = spy_.Requests();
    spy_.Refuse(0);
    return requests;
}

} // namespace qx::test
